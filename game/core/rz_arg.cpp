#include "game/core/rz_arg.h"

#include <cmath>
#include <limits>

namespace escape {

bool RZArg::IsNull() const {
    if (std::holds_alternative<std::monostate>(value_)) return true;
    if (auto* ref = std::get_if<Ref<Object>>(&value_)) return !ref->Get();
    if (auto* res = std::get_if<std::shared_ptr<Resource>>(&value_)) return !*res;
    if (auto* rec = std::get_if<RZRecordPtr>(&value_)) return !rec->ptr;
    return false;
}

bool RZArg::AsBool(bool fallback) const {
    if (auto* v = std::get_if<bool>(&value_)) return *v;
    return fallback;
}

int RZArg::AsInt(int fallback) const {
    if (auto* v = std::get_if<int>(&value_)) return *v;
    if (auto* f = std::get_if<float>(&value_)) {
        // Truncated towards zero like a cast, but a float outside the int range
        // would make the cast undefined: it saturates, and NaN is no number.
        if (std::isnan(*f)) return fallback;
        if (*f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (*f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(*f);
    }
    return fallback;
}

float RZArg::AsFloat(float fallback) const {
    if (auto* v = std::get_if<float>(&value_)) return *v;
    if (auto* i = std::get_if<int>(&value_)) return static_cast<float>(*i);
    return fallback;
}

const std::string& RZArg::AsString() const {
    static const std::string empty;
    if (auto* v = std::get_if<std::string>(&value_)) return *v;
    return empty;
}

}  // namespace escape
