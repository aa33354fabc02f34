#pragma once
// Calls of registered methods set in data, as the validator sees them: the
// called object, the class (empty: every component with the method), the
// method and its text argument, when it has one.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/core_fwd.h"

namespace escape::tool {

struct MethodCall {
    SceneObject* target = nullptr;
    std::string component;
    std::string method;
    std::optional<std::string> text;
};

// The calls a serialised field holds: a UI event's, or an event trigger's entries'.
std::vector<MethodCall> CallsInField(std::type_index type, const void* value);

// What the call's text argument names and is not there (ArgumentRoles), or nothing.
std::optional<std::string> MissingInCall(const MethodCall& call, Resources& store);

}  // namespace escape::tool
