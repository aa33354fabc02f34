// The include step, carried out when a script is read: the included steps
// become lines of the script itself, so they are checked before the run
// starts, watched like any other line, and a failure names their own file.
#include <filesystem>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "engine/core/resources.h"

namespace escape::script {

namespace {

constexpr const char* kInclude = "include";
constexpr const char* kAfter = "after";

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Where(const std::string& file, int number) { return file + ":" + std::to_string(number) + ": "; }

// The steps `line` brings in, or the problem (without the place).
std::string Included(const Script& script, const ScriptLine& line, int part, std::vector<ScriptLine>& out) {
    if (line.args.empty() || (line.args.size() > 1 && (line.args[1] != kAfter || line.args.size() < 3)))
        return "wrong arguments for \"include\" (usage: include FILE [after STEP])";
    std::filesystem::path file = line.args[0];
    if (file.is_relative()) file = std::filesystem::path(script.file).parent_path() / file;
    const std::string name = file.lexically_normal().string();
    std::string text;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || !Resources::ReadFile(file, text))
        return "include: found no readable script " + Quoted(name);
    Script included = SplitScript(text, name);
    size_t first = 0;
    if (line.args.size() > 1) {
        // The step text after "after", spaces and all, as the included script writes it.
        std::string step = line.rest.substr(line.args[0].size());
        step = step.substr(step.find(kAfter) + std::string_view(kAfter).size());
        step = step.substr(step.find_first_not_of(" \t"));
        while (first < included.lines.size() && included.lines[first].text != step) ++first;
        if (first == included.lines.size()) return "include: found no line " + Quoted(step) + " in " + Quoted(name);
        ++first;
    }
    for (size_t i = first; i < included.lines.size(); ++i) {
        ScriptLine copy = included.lines[i];
        if (copy.step == kInclude)
            return "include: found " + Where(name, copy.number) + "including another script (an included script includes none)";
        copy.file = name;
        copy.part = part;
        out.push_back(std::move(copy));
    }
    return {};
}

}  // namespace

std::string ExpandIncludes(Script& script) {
    std::vector<ScriptLine> lines;
    int part = 0;
    for (ScriptLine& line : script.lines) {
        if (line.step != kInclude) {
            lines.push_back(std::move(line));
            continue;
        }
        if (std::string problem = Included(script, line, ++part, lines); !problem.empty())
            return Where(script.file, line.number) + problem;
    }
    script.lines = std::move(lines);
    return {};
}

}  // namespace escape::script
