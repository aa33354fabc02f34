#pragma once
// What the director asks of the layers above it, each run through the
// implementations registered in that run (RZRunServices). A run without one
// boots without that side: no input module, canvas wiring or ray caster
// without the UI, no audio manager without the audio.
#include "engine/core/core_fwd.h"

namespace escape {

class RZDirector;

// The UI side, implemented by game/ui.
class IRZDirectorUi {
public:
    virtual ~IRZDirectorUi() = default;
    // Adds the input module to the director's host object and returns it.
    virtual Component* AddInputModule(SceneObject& host) = 0;
    // Initialises the canvas of the instantiated "RZUICanvas" template after
    // the director's screen adaptation; returns it (nullptr: the template has none).
    virtual Component* InitCanvas(SceneObject& canvasObject, const RZDirector& director) = 0;
    // Gives the canvas that InitCanvas returned the scene's main camera (nullptr: none).
    virtual void SetCanvasCamera(Camera* camera) = 0;
    // The 2D ray caster on a main camera's object.
    virtual bool HasRaycaster(const SceneObject& cameraObject) const = 0;
    virtual void AddRaycaster(SceneObject& cameraObject, int maxIntersections) = 0;
};

// The audio side, implemented by game/audio.
class IRZDirectorAudio {
public:
    virtual ~IRZDirectorAudio() = default;
    // The run's audio manager, with its sources on the director's host object.
    virtual void CreateAudioManager(SceneObject& host) = 0;
    // Once per frame, after the scheduler.
    virtual void UpdateAudioManager() = 0;
};

}  // namespace escape
