/*
 * Finds method calls stored as data and tests whether the text they pass names something real.
 * CallsInField turns the entries of an event field into MethodCall values, whichever of the
 * handled event types holds them. MissingInCall then compares one call with the argument roles and
 * looks its text up: machine states, events and animator states on the target, audio clips in the
 * resources. What cannot be judged, such as a call without a target or text, gives no message.
 */
#include "tools/method_calls.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/class_registry.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/fsm/state_machine.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_event.h"
#include "game/level/actions/vt_action.h"
#include "tools/field_roles.h"

namespace escape::tool {

namespace {

// A null target is carried over as it is, and an argument that is not a string leaves text unset;
// MissingInCall later passes over both.
void Add(const std::vector<PersistentCall>& calls, std::vector<MethodCall>& out) {
    for (const PersistentCall& c : calls) {
        MethodCall call{c.target.Get(), c.component, c.method, std::nullopt};
        if (const auto* text = std::get_if<std::string>(&c.argument)) call.text = *text;
        out.push_back(std::move(call));
    }
}

// The type test must come before the cast, since value is untyped and reading it as the wrong
// event would be undefined. A true result stops the caller from trying further types.
template <class E>
bool AddIf(std::type_index type, const void* value, std::vector<MethodCall>& out) {
    if (type != std::type_index(typeid(E))) return false;
    Add(static_cast<const E*>(value)->calls, out);
    return true;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool AnimatorHas(const Animator& animator, std::string_view state) {
    return std::any_of(animator.layers.begin(), animator.layers.end(), [&](const AnimatorLayerDef& layer) {
        return std::any_of(layer.states.begin(), layer.states.end(),
                           [&](const AnimatorStateDef& s) { return s.name == state; });
    });
}

}  // namespace

std::vector<MethodCall> CallsInField(std::type_index type, const void* value) {
    std::vector<MethodCall> out;
    if (AddIf<UiEvent<>>(type, value, out) || AddIf<UiEvent<bool>>(type, value, out) ||
        AddIf<UiEvent<float>>(type, value, out) || AddIf<UiEvent<Vec2>>(type, value, out) ||
        AddIf<UiEvent<BaseEventData&>>(type, value, out))
        return out;
    // A trigger field holds several entries, each with its own calls. They are joined in entry
    // order, so an index into the result counts across entries.
    if (type == std::type_index(typeid(std::deque<EventTrigger::Entry>))) {
        for (const EventTrigger::Entry& e : *static_cast<const std::deque<EventTrigger::Entry>*>(value))
            Add(e.callback.calls, out);
    }
    return out;
}

// Each role whose method name fits and whose class the target carries is tested in turn, and the
// first failure is returned. Passing one role does not end the search.
std::optional<std::string> MissingInCall(const MethodCall& call, Resources& store) {
    if (!call.target || !call.text || call.text->empty()) return std::nullopt;
    const ClassRegistry& registry = ClassRegistry::Global();
    const std::string& text = *call.text;
    for (const RoleOfArgument& role : ArgumentRoles()) {
        if (call.method != role.method) continue;
        const ClassInfo* roleClass = registry.Find(role.className);
        if (!roleClass) continue;
        // The call reaches the role's class when it names it (or a class
        // derived from it), or names none and the object has one.
        const ClassInfo* named = call.component.empty() ? nullptr : registry.Find(call.component);
        if (named && !named->IsA(*roleClass)) continue;
        bool reaches = false;
        for (const auto& c : call.target->Components()) {
            const ClassInfo* cls = registry.ClassOf(*c);
            if (cls && cls->IsA(*roleClass)) reaches = true;
        }
        if (!reaches) continue;
        const std::string on = call.target->Path();
        switch (role.role) {
            case ArgumentRole::MachineState: {
                auto machines = call.target->GetComponents<StateMachine>();
                // One machine with the state is enough. A target without machines fails too, since
                // none_of is true for an empty list.
                if (std::none_of(machines.begin(), machines.end(),
                                 [&](StateMachine* m) { return m->FindState(text); }))
                    return "no machine of " + on + " has the state " + Quoted(text);
                break;
            }
            case ArgumentRole::MachineEvent: {
                auto machines = call.target->GetComponents<StateMachine>();
                if (std::none_of(machines.begin(), machines.end(),
                                 [&](StateMachine* m) { return VTAction::TakesEvent(*m, text); }))
                    return "no state of a machine of " + on + " takes the event " + Quoted(text);
                break;
            }
            case ArgumentRole::AnimatorState: {
                // A target without an Animator is not reported here, only a state missing from the
                // one found.
                auto* animator = call.target->GetComponent<Animator>();
                if (animator && !AnimatorHas(*animator, text))
                    return "the Animator of " + on + " has no state " + Quoted(text);
                break;
            }
            case ArgumentRole::AudioClip: {
                // Silences the loader because the returned text already tells what is wrong.
                Resources::ScopedErrors quiet(store);
                if (!Resources::IsSafePath(text) || !store.Load<AudioClip>(text))
                    return "no audio clip " + Quoted(text);
                break;
            }
        }
    }
    return std::nullopt;
}

}  // namespace escape::tool
