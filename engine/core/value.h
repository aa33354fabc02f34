#pragma once
// A small boxed value for calls made by name from data (button bindings,
// animation events, messages to a named scene object).
#include <string>
#include <variant>

#include "engine/core/object.h"

namespace escape {

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// What a Value holds, in the order of its alternatives; also the argument a
// method that data may call takes.
enum class ValueKind { None, Bool, Int, Float, String, Object };

inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

inline const char* ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None: return "no";
        case ValueKind::Bool: return "a bool";
        case ValueKind::Int: return "an int";
        case ValueKind::Float: return "a float";
        case ValueKind::String: return "a string";
        case ValueKind::Object: return "an object";
    }
    return "?";
}

}  // namespace escape
