#pragma once
// The UI layer's part in the director's start-up and scene changes: the
// RZInputModule on the host object, the RZUICanvas of the canvas template
// (its scaler following the screen adaptation) and its camera, and the
// RZ2DRaycaster on each scene's main camera.
#include "engine/core/core_fwd.h"
#include "engine/core/object.h"
#include "game/core/irz_director_services.h"

namespace escape {

class RZUICanvas;

class RZDirectorUi final : public IRZDirectorUi {
public:
    Component* AddInputModule(SceneObject& host) override;
    Component* InitCanvas(SceneObject& canvasObject, const RZDirector& director) override;
    void SetCanvasCamera(Camera* camera) override;
    bool HasRaycaster(const SceneObject& cameraObject) const override;
    void AddRaycaster(SceneObject& cameraObject, int maxIntersections) override;

private:
    Ref<RZUICanvas> m_canvas;
};

// Registers the UI layer's classes (once per process) and gives `run` an
// RZDirectorUi; call it for every run whose director should drive the UI.
void InstallGameUiServices(RunContext& run);

}  // namespace escape
