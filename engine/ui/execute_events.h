#pragma once
// Delivers an event to the handlers on an object, or on the first object up
// its parent chain that has one. Only enabled components of active objects
// handle events. Handlers may create, disable or destroy objects (their own
// included) while they run.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/event_handlers.h"

namespace escape::ExecuteEvents {

template <class H>
std::vector<Ref<Component>> HandlersOn(SceneObject* target) {
    std::vector<Ref<Component>> out;
    if (!target || target->IsDestroyRequested() || !target->ActiveInHierarchy()) return out;
    for (auto& c : target->Components()) {
        if (c->IsDestroyRequested() || !c->Enabled()) continue;
        if (dynamic_cast<H*>(c.get())) out.emplace_back(c.get());
    }
    return out;
}

template <class H>
bool CanHandle(SceneObject* target) {
    return !HandlersOn<H>(target).empty();
}

// Calls fn(handler) on every handler of type H on the target; true when there was one.
template <class H, class Fn>
bool Execute(SceneObject* target, Fn&& fn) {
    auto handlers = HandlersOn<H>(target);
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || c->IsDestroyRequested() || !c->IsActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
    }
    return !handlers.empty();
}

// The first object from root up its parents with a handler of type H.
template <class H>
SceneObject* GetEventHandler(SceneObject* root) {
    for (SceneObject* o = root; o; o = o->Parent()) {
        if (CanHandle<H>(o)) return o;
    }
    return nullptr;
}

// Executes on the first object up the chain that handles H; returns it.
template <class H, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* root, Fn&& fn) {
    SceneObject* handler = GetEventHandler<H>(root);
    if (handler) Execute<H>(handler, fn);
    return handler;
}

}  // namespace escape::ExecuteEvents
