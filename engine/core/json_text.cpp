#include "engine/core/json_text.h"

namespace escape {

bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message reads "[json.exception.parse_error.101] parse error at line 3, column 7: ...".
        std::string what = e.what();
        if (auto at = what.find("at line "); at != std::string::npos) {
            what = what.substr(at + 3);
        } else if (auto close = what.find("] "); close != std::string::npos) {
            what = what.substr(close + 2);
        }
        error = file + ": not valid JSON: " + what;
        out = nullptr;
        return false;
    } catch (const nlohmann::json::exception& e) {
        // Grammatical JSON the parser still refuses: a number beyond a double ("1e400").
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        error = file + ": not readable: " + what;
        out = nullptr;
        return false;
    }
}

}  // namespace escape
