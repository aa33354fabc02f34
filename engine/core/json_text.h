#pragma once
// Parses JSON text read from a file; a syntax error becomes one message that
// names the file, the line and the column.
#include <string>

#include <nlohmann/json.hpp>

namespace escape {

// False (with "file: line L, column C: what is wrong" in `error`) when the text is not valid JSON.
bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace escape
