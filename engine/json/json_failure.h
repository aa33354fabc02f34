#pragma once
// What a JSON parse failure says, as the engine's messages put it after the
// file name: "not valid JSON: line L, column C: ..." for a syntax error, "not
// readable: ..." for grammatical JSON the parser still refuses (a number
// beyond a double, "1e400"). One wording for scenes, tables and saves.
#include <string>

#include <nlohmann/json.hpp>

namespace escape {

inline std::string JsonFailureText(const nlohmann::json::exception& e) {
    // The library's messages read "[json.exception.parse_error.101] parse error at line 3, column 7: ...".
    std::string what = e.what();
    if (dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
        if (auto at = what.find("at line "); at != std::string::npos) {
            what = what.substr(at + 3);
        } else if (auto close = what.find("] "); close != std::string::npos) {
            what = what.substr(close + 2);
        }
        return "not valid JSON: " + what;
    }
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    return "not readable: " + what;
}

}  // namespace escape
