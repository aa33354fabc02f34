/*
 * Wraps the throwing JSON parser so that callers get a bool and a message.
 */
#include "engine/core/json_text.h"

#include "engine/json/json_failure.h"

namespace escape {

bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = file + ": " + JsonFailureText(e);
        // A failed parse leaves null here, not the caller's older document.
        out = nullptr;
        return false;
    }
}

}  // namespace escape
