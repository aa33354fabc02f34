/*
 * Checks shared by the JSON field readers. A failed check returns false and describes the problem
 * in the error text, which stays untouched on success.
 */
#include "engine/core/field_codec.h"

#include <cmath>
#include <limits>

namespace escape::detail {

std::string KindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

bool ExpectKind(const nlohmann::json& j, bool ok, const char* wanted, std::string& error) {
    if (!ok) error = std::string("expected ") + wanted + ", found " + KindName(j);
    return ok;
}

// Requires room for n consecutive floats at out. Everything is checked before anything is written:
// [1, 2, 1e39] with n = 3 fails on its last number, beyond float's maximum of about 3.4e38, and
// out keeps its old values.
bool ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* wanted, std::string& error) {
    bool ok = j.is_array() && j.size() == n;
    // Testing ok first keeps j[i] from being used on a value that is not an array of n elements.
    for (size_t i = 0; ok && i < n; ++i) ok = j[i].is_number();
    if (!ExpectKind(j, ok, wanted, error)) return false;
    for (size_t i = 0; i < n; ++i) {
        // Narrowing a double beyond float's range is undefined, not infinity.
        double d = j[i].get<double>();
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            error = "the number " + j[i].dump() + " is out of range";
            return false;
        }
    }
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(j[i].get<double>());
    return true;
}

}  // namespace escape::detail
