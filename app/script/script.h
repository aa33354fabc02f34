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
    std::string file;               // the script it was read from, when included from another ("" otherwise)
    int part = 0;                   // 0 in the script itself, k in the part its k-th include step brought in
};

struct Script {
    std::string file;  // for messages
    std::vector<ScriptLine> lines;
};

// Splits text into lines of steps; does not check the step names.
Script SplitScript(const std::string& text, const std::string& file);

// Replaces each "include FILE" line by FILE's steps, and each
// "include FILE after STEP" line by the steps of FILE after its first line
// that reads STEP (so a script can take another's steps without its
// opening). FILE is relative to the including script's folder; an included
// script includes no other. Returns the first problem as "file:line: ...",
// or "" when every include was replaced.
std::string ExpandIncludes(Script& script);

}  // namespace escape::script
