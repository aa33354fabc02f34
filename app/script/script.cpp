/*
 * Cuts script text into trimmed lines and each line into its step word and arguments, keeping the
 * line number for messages.
 */
#include "app/script/script.h"

#include <sstream>

namespace escape::script {

namespace {
std::string Trim(const std::string& s) {
    // The carriage return is listed because getline leaves it on lines that end in CR LF.
    const char* space = " \t\r\n";
    size_t a = s.find_first_not_of(space);
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(space);
    return s.substr(a, b - a + 1);
}
}  // namespace

Script SplitScript(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so numbers match the file.
        ++number;
        std::string line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        ScriptLine out;
        out.number = number;
        out.text = line;
        size_t end = line.find_first_of(" \t");
        out.step = line.substr(0, end);
        // "tap Room/Old Door" gives rest "Room/Old Door" and args "Room/Old" and "Door".
        if (end != std::string::npos) out.rest = Trim(line.substr(end));
        std::istringstream words(out.rest);
        for (std::string w; words >> w;) out.args.push_back(w);
        script.lines.push_back(std::move(out));
    }
    return script;
}

}  // namespace escape::script
