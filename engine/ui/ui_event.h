#pragma once
// An event of a UI control: listeners added in code, and calls set in the
// scene data ("persistent calls": an object, optionally one of its
// components by class name, a registered method and an optional fixed
// argument). Invoke runs the persistent calls first, then the listeners.
//
// Data form: [{"target": "Root/Panel", "component": "GameUI", "method": "OnStart", "argument": 3}]
// An argument is a bool, a number, a string, or an object of the same file
// ({"object": "Root/Panel/Yes"}, or one of its components with
// {"object": ..., "component": "Button"}), so a button may pass itself.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core_fwd.h"
#include "engine/core/field_codec.h"
#include "engine/core/field_copy.h"
#include "engine/core/signal.h"
#include "engine/core/value.h"

namespace escape {

struct PersistentCall {
    Ref<SceneObject> target;
    std::string component;  // class name; empty: every component of the target that has the method
    std::string method;
    Value argument;         // empty: the event's own argument, when it has one
};

namespace detail {
// Points a call's target and object argument into a copied subtree.
void RemapPersistentCall(PersistentCall& call, const ObjectRemap& remap);
void InvokePersistent(const PersistentCall& call, const Value* eventArgument);
bool ReadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& out, LoadContext& ctx,
                         std::string& error);
template <class A>
Value ToValue(const A& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                  std::is_same_v<D, std::string>) {
        return Value(a);
    } else {
        return Value();
    }
}
}  // namespace detail

template <class... Args>
class UiEvent {
public:
    uint64_t AddListener(typename Signal<Args...>::Slot slot) { return listeners_.Connect(std::move(slot)); }
    void RemoveListener(uint64_t id) { listeners_.Disconnect(id); }
    void RemoveAllListeners() { listeners_.DisconnectAll(); }
    bool HasListeners() const { return !listeners_.Empty() || !calls.empty(); }

    void Invoke(Args... args) {
        auto snapshot = calls;
        for (const auto& call : snapshot) {
            if constexpr (sizeof...(Args) == 1) {
                Value v = detail::ToValue(args...);
                detail::InvokePersistent(call, &v);
            } else {
                detail::InvokePersistent(call, nullptr);
            }
        }
        listeners_(args...);
    }

    std::vector<PersistentCall> calls;

private:
    Signal<Args...> listeners_;
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static bool Read(const nlohmann::json& j, UiEvent<Args...>& out, LoadContext& ctx, std::string& error) {
        return detail::ReadPersistentCalls(j, out.calls, ctx, error);
    }
};

// A copy of a live object takes the calls set in data, pointed into the copy;
// listeners added in code belong to whoever added them and stay behind.
template <class... Args>
struct FieldCopy<UiEvent<Args...>> {
    static void Copy(UiEvent<Args...>& to, const UiEvent<Args...>& from, const ObjectRemap& remap) {
        to.calls = from.calls;
        for (PersistentCall& call : to.calls) detail::RemapPersistentCall(call, remap);
    }
};

}  // namespace escape
