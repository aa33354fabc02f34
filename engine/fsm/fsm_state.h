#pragma once
// A state: a name, its ordered actions and its transitions by event name.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/field_copy.h"
#include "engine/fsm/fsm_action.h"

namespace escape {

struct FsmTransition {
    std::string event;
    std::string to;
};

struct FsmState {
    std::string name;
    std::vector<std::unique_ptr<FsmAction>> actions;
    std::vector<FsmTransition> transitions;

    const FsmTransition* FindTransition(std::string_view event) const {
        for (auto& t : transitions) {
            if (t.event == event) return &t;
        }
        return nullptr;
    }
};

// A copied state owns copies of its actions (made through the class registry).
template <>
struct FieldCopy<FsmState> {
    static void Copy(FsmState& to, const FsmState& from, const ObjectRemap& remap) {
        to.name = from.name;
        FieldCopy<std::vector<std::unique_ptr<FsmAction>>>::Copy(to.actions, from.actions, remap);
        to.transitions = from.transitions;
    }
};

// A transition: {"event": "CLICK", "to": "Open"}.
template <>
struct FieldCodec<FsmTransition> {
    static bool Read(const nlohmann::json& j, FsmTransition& out, LoadContext& ctx, std::string& error);
};

// An action: {"class": "ActivateObject", <its fields>...}.
template <>
struct FieldCodec<std::unique_ptr<FsmAction>> {
    static bool Read(const nlohmann::json& j, std::unique_ptr<FsmAction>& out, LoadContext& ctx, std::string& error);
};

// A state: {"name": "Idle", "actions": [...], "transitions": [...]}.
template <>
struct FieldCodec<FsmState> {
    static bool Read(const nlohmann::json& j, FsmState& out, LoadContext& ctx, std::string& error);
};

// Variables: [{"name": "count", "type": "int", "value": 3}, ...].
template <>
struct FieldCodec<FsmVariables> {
    static bool Read(const nlohmann::json& j, FsmVariables& out, LoadContext& ctx, std::string& error);
};

}  // namespace escape
