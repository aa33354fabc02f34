#pragma once
// Delivers an event to the handlers on an object, or on the first object up
// its parent chain that has one. Only enabled components of active objects
// handle events. Handlers may create, disable or destroy objects (their own
// included) while they run.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/event_handlers.h"

namespace escape::ExecuteEvents {

namespace detail {

inline bool Handles(SceneObject* target) {
    return target && !target->IsDestroyRequested() && target->ActiveInHierarchy();
}

// Lists of handlers, one per depth of nested deliveries (a handler may raise
// another event), kept for the run of the thread so delivering allocates nothing.
struct HandlerLists {
    std::vector<std::vector<Ref<Component>>> lists;
    size_t depth = 0;
};
inline HandlerLists& Lists() {
    thread_local HandlerLists lists;
    return lists;
}

}  // namespace detail

template <class H>
std::vector<Ref<Component>> HandlersOn(SceneObject* target) {
    std::vector<Ref<Component>> out;
    if (!detail::Handles(target)) return out;
    for (auto& c : target->Components()) {
        if (c->IsDestroyRequested() || !c->Enabled()) continue;
        if (dynamic_cast<H*>(c.get())) out.emplace_back(c.get());
    }
    return out;
}

template <class H>
bool CanHandle(SceneObject* target) {
    if (!detail::Handles(target)) return false;
    for (auto& c : target->Components()) {
        if (!c->IsDestroyRequested() && c->Enabled() && dynamic_cast<H*>(c.get())) return true;
    }
    return false;
}

// Calls fn(handler) on every handler of type H on the target; true when there was one.
template <class H, class Fn>
bool Execute(SceneObject* target, Fn&& fn) {
    if (!detail::Handles(target)) return false;
    detail::HandlerLists& pool = detail::Lists();
    if (pool.depth == pool.lists.size()) pool.lists.emplace_back();
    // The handlers are taken before any runs: one may add or remove components.
    std::vector<Ref<Component>>& handlers = pool.lists[pool.depth++];
    struct Leave {
        detail::HandlerLists& pool;
        ~Leave() { pool.lists[--pool.depth].clear(); }
    } leave{pool};
    handlers.clear();
    for (auto& c : target->Components()) {
        if (!c->IsDestroyRequested() && c->Enabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    }
    bool any = !handlers.empty();
    // By index: a nested delivery may add a list to the pool and move this one.
    size_t depth = pool.depth - 1;
    for (size_t i = 0; i < pool.lists[depth].size(); ++i) {
        Component* c = pool.lists[depth][i].Get();
        if (!c || c->IsDestroyRequested() || !c->IsActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
    }
    return any;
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
