#pragma once
// The small scene components that belong to no single level: hiding an
// object at start, leaving the opening scene, and a level's start button.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/rz_arg.h"

namespace escape {

class StateMachine;
class Sprite;

// Deactivates its own object before the first frame (objects laid out in the
// editor's view that the game shows later).
class HideGameObjectScript : public Component {
public:
    void OnStart() override;
};

// The opening scene's end: its animation's end event calls AnimEnd().
class OpenScene : public Component {
public:
    static constexpr const char* kWelcomeScene = "Welcome";
    void AnimEnd();
};

// A level's start button on the HUD: AddEvent() shows it with `startIcon`;
// pushing it sends "OnClick" to `fsm`.
class StartEvent : public Component {
public:
    static constexpr const char* kClickEvent = "OnClick";

    Ref<StateMachine> fsm;
    std::shared_ptr<Sprite> startIcon;

    void AddEvent();
    void onPushBntEvent(const std::string& tag, RZArgs args);
    void OnDestroy() override;
};

}  // namespace escape
