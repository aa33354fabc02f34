#pragma once
// The event system of one run. In FramePhase::EventSystem it updates the
// input modules, picks the one to use and lets it process the frame's
// pointers. It holds the ray casters, the selected object and the drag
// threshold.
//
// The drag threshold is in screen pixels and is not scaled by the screen's
// dpi, so that headless runs behave the same on every screen.
#include <vector>

#include "engine/core/weak_list.h"
#include "engine/core/object.h"
#include "engine/ui/event_data.h"

namespace escape {

class BaseInputModule;
class BaseRaycaster;

class EventSystem {
public:
    EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Current();
    // The run's event system, when one exists.
    static EventSystem* CurrentOrNull();

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;
    Ref<SceneObject> firstSelectedGameObject;

    bool IsFocused() const;
    SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // Sends deselect to the old and select to the new object.
    void SetSelectedGameObject(SceneObject* object, BaseEventData* pointer = nullptr);
    bool AlreadySelecting() const { return selecting_; }

    BaseInputModule* CurrentInputModule() const;
    // Every enabled ray caster's hits, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    static const RaycastResult* FindFirstRaycast(const std::vector<RaycastResult>& results);

    // True when the pointer (the mouse: -1) is over something a caster hit.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    void Update();

    void AddModule(BaseInputModule* module);
    void RemoveModule(BaseInputModule* module);
    void AddRaycaster(BaseRaycaster* caster);
    void RemoveRaycaster(BaseRaycaster* caster);
    const std::vector<Ref<BaseRaycaster>>& Raycasters() const { return raycasters_.Items(); }

private:
    void ChangeModule(BaseInputModule* module);
    WeakList<BaseInputModule> modules_;
    WeakList<BaseRaycaster> raycasters_;
    std::vector<Ref<BaseRaycaster>> sortedCasters_;        // RaycastAll's, kept for the next call
    std::vector<Ref<BaseInputModule>> modulesSnapshot_;    // Update's, kept for the next frame
    Ref<BaseInputModule> current_;
    Ref<SceneObject> selected_;
    bool selecting_ = false;
};

}  // namespace escape
