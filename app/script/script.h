#pragma once
// A playthrough script: plain text, one step a line ("tap Room/Door",
// "frames 10"). Blank lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

namespace escape::script {

struct ScriptLine {
    int number = 0;                 // 1-based line in the file
    std::string text;               // the line as written, trimmed
    std::string step;               // the first word
    std::vector<std::string> args;  // the words after it
    std::string rest;               // everything after the step word, trimmed (paths may hold spaces)
};

struct Script {
    std::string file;  // for messages
    std::vector<ScriptLine> lines;
};

// Splits text into lines of steps; does not check the step names.
Script SplitScript(const std::string& text, const std::string& file);

}  // namespace escape::script
