#pragma once
// A small boxed value for calls made by name from data (button bindings,
// animation events, messages to a named scene object).
#include <string>
#include <variant>

#include "engine/core/object.h"

namespace escape {

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

}  // namespace escape
