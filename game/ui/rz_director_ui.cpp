/*
 * Supplies the director with its UI objects through the IRZDirectorUi interface.
 * InstallGameUiServices registers the types and gives the run one instance. InitCanvas finds the
 * canvas and remembers it, and SetCanvasCamera later works on that remembered canvas, so it has no
 * effect until InitCanvas has succeeded.
 */
#include "game/ui/rz_director_ui.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/ui/canvas_scaler.h"
#include "game/core/rz_director.h"
#include "game/core/rz_run_services.h"
#include "game/ui/rz_2d_raycaster.h"
#include "game/ui/rz_input_module.h"
#include "game/ui/rz_ui_canvas.h"
#include "game/ui/rz_ui_types.h"

namespace escape {

Component* RZDirectorUi::AddInputModule(SceneObject& host) { return host.AddComponent<RZInputModule>(); }

Component* RZDirectorUi::InitCanvas(SceneObject& canvasObject, const RZDirector& director) {
    auto* canvas = canvasObject.GetComponentInChildren<RZUICanvas>(true);
    // Stored before the check, so a failed lookup also drops the canvas of an earlier call.
    m_canvas = canvas;
    if (!canvas) {
        Log::Error("RZDirector: the \"RZUICanvas\" template has no RZUICanvas component");
        return nullptr;
    }
    // The scaler follows the director's screen adaptation.
    if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && director.EngineConfig()) {
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
        scaler->referenceResolution = director.EngineConfig()->ReferenceResolution();
        scaler->matchWidthOrHeight = director.MatchWidthOrHeight();
    }
    // Runs after the scaler is set, so init already meets the adapted scaling values.
    canvas->init();
    return canvas;
}

void RZDirectorUi::SetCanvasCamera(Camera* camera) {
    if (RZUICanvas* canvas = m_canvas.Get()) canvas->SetCamera(camera);
}

bool RZDirectorUi::HasRaycaster(const SceneObject& cameraObject) const {
    return cameraObject.GetComponent<RZ2DRaycaster>() != nullptr;
}

// Adds a new ray caster on every call; HasRaycaster tells beforehand whether the camera has one.
void RZDirectorUi::AddRaycaster(SceneObject& cameraObject, int maxIntersections) {
    cameraObject.AddComponent<RZ2DRaycaster>()->maxRayIntersections = maxIntersections;
}

void InstallGameUiServices(RunContext& run) {
    RegisterGameUiTypes();
    RZRunServices::Provide<IRZDirectorUi>(run, std::make_shared<RZDirectorUi>());
}

}  // namespace escape
