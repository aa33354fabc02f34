#pragma once
// Numbers typed on the command line and in scripts: plain decimals only
// ("1.5", "2e3"), never hexadecimal, infinite or not-a-number, and whole.
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace escape::script {

inline bool ParseDecimal(std::string_view text, double& out) {
    if (text.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

inline bool ParseDecimal(std::string_view text, float& out) {
    double value = 0;
    if (!ParseDecimal(text, value) || std::fabs(value) > 3.4e38) return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace escape::script
