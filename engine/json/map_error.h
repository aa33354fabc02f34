#pragma once
// What went wrong when a JSON text did not fit the records it was meant to fill.
#include <string>

namespace escape::json {

struct MapError {
    std::string resource;  // the text's name, e.g. "Configs/LevelCfg"
    std::string member;    // where in the text, e.g. "[3].Order"; empty for the text as a whole
    std::string problem;   // e.g. "expected an integer, found a string (\"x\")"

    // "Configs/LevelCfg: [3].Order: expected an integer, found a string (\"x\")"
    std::string Message() const;
};

}  // namespace escape::json
