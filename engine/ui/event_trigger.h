#pragma once
// Calls per event kind, for scene data that reacts to pointer, drag,
// selection and navigation events on an object without a component of its
// own: each entry names an event kind and the calls set in data for it
// (persistent calls, as a button's onClick); code adds listeners per kind.
// An event runs every entry of its kind in order, each its calls first, then
// its listeners.
//
// The trigger handles every kind, entries or not, so its object takes every
// such event: a press on it reaches no click or drag handler up the parents
// (a scroll view behind it does not scroll from there).
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace escape {

// The numbers follow the usual order, so data may give a kind by number too.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

// "PointerClick" and so on, the names of the enumerators.
const char* EventTriggerTypeName(EventTriggerType type);
bool ParseEventTriggerType(std::string_view name, EventTriggerType& out);

class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    struct Entry {
        EventTriggerType event = EventTriggerType::PointerClick;
        UiEvent<BaseEventData&> callback;
    };
    // A deque, so entries added while an event runs leave the running one in place.
    std::deque<Entry> triggers;

    // Adds a listener to the first entry of the kind (added when there is none);
    // the id removes it again.
    uint64_t AddListener(EventTriggerType type, std::function<void(BaseEventData&)> listener);
    void RemoveListener(EventTriggerType type, uint64_t id);

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }
    void OnUpdateSelected(BaseEventData& e) override { Run(EventTriggerType::UpdateSelected, e); }
    void OnSelect(BaseEventData& e) override { Run(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { Run(EventTriggerType::Deselect, e); }
    void OnMove(AxisEventData& e) override { Run(EventTriggerType::Move, e); }
    void OnSubmit(BaseEventData& e) override { Run(EventTriggerType::Submit, e); }
    void OnCancel(BaseEventData& e) override { Run(EventTriggerType::Cancel, e); }

private:
    void Run(EventTriggerType type, BaseEventData& data);
};

// An entry: {"event": "PointerClick" (or its number), "calls": [persistent calls]}.
template <>
struct FieldCodec<EventTrigger::Entry> {
    static bool Read(const nlohmann::json& j, EventTrigger::Entry& out, LoadContext& ctx, std::string& error);
};

// The entries: an array, read in place (the calls' references keep their addresses).
template <>
struct FieldCodec<std::deque<EventTrigger::Entry>> {
    static bool Read(const nlohmann::json& j, std::deque<EventTrigger::Entry>& out, LoadContext& ctx, std::string& error);
};

// A copy takes each entry's kind and calls (see FieldCopy<UiEvent>).
template <>
struct FieldCopy<std::deque<EventTrigger::Entry>> {
    static void Copy(std::deque<EventTrigger::Entry>& to, const std::deque<EventTrigger::Entry>& from,
                     const ObjectRemap& remap) {
        to.clear();
        for (const EventTrigger::Entry& e : from) {
            EventTrigger::Entry& copy = to.emplace_back();
            copy.event = e.event;
            FieldCopy<UiEvent<BaseEventData&>>::Copy(copy.callback, e.callback, remap);
        }
    }
};

}  // namespace escape
