/*
 * Turns the arguments of the validate command into ValidateOptions, runs ValidateAssets with them
 * and prints the result. Problems go to `out`, one a line, and their count to `err`, so the list
 * can be piped on its own. Bad arguments or a missing folder end the run with kUsage before
 * validation starts.
 */
#include "tools/validate_command.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "tools/asset_validator.h"
#include "tools/tool_commands.h"

namespace escape::tool {

namespace {

int Usage(std::ostream& err, const std::string& message) {
    err << "escape-tool validate: " << message << "\n" << ValidateUsage();
    return kUsage;
}

}  // namespace

std::string ValidateUsage() {
    std::string checks;
    // Built from the same list that --skip is tested against, so the help and the accepted names
    // stay in step.
    for (std::string_view c : ValidatorChecks()) checks += (checks.empty() ? "" : ", ") + std::string(c);
    return "  escape-tool validate [ASSETS_DIR] [--skip CHECK]... [--exclude DIR]...\n"
           "      every problem of the folder (default: the shipped assets) as one line FILE: PLACE: what is "
           "missing;\n"
           "      exit code 1 when there is any. CHECK is one of " +
           checks +
           ";\n      DIR (relative to ASSETS_DIR, e.g. Resources/Test) holds scenes and templates that are "
           "not loaded.\n";
}

int RunValidate(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    ValidateOptions options;
    // Kept apart from the path itself, so an empty argument counts as given and is refused below
    // instead of becoming the default.
    bool haveDir = false;
    const auto checks = ValidatorChecks();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << "usage:\n" << ValidateUsage();
            return kOk;
        }
        if (a == "--skip") {
            if (i + 1 >= args.size()) return Usage(err, "--skip needs a check");
            const std::string& check = args[++i];
            if (std::find(checks.begin(), checks.end(), check) == checks.end())
                return Usage(err, "unknown check " + check);
            options.skip.insert(check);
        } else if (a == "--exclude") {
            if (i + 1 >= args.size()) return Usage(err, "--exclude needs a folder");
            options.exclude.push_back(args[++i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage(err, "unknown option " + a);
        } else if (haveDir) {
            return Usage(err, "one ASSETS_DIR only; unexpected " + a);
        } else {
            options.assetsDir = a;
            haveDir = true;
        }
    }
    if (!haveDir) options.assetsDir = ESCAPE_DEFAULT_ASSETS_DIR;
    std::error_code ec;
    // With the error code, a path that is missing or cannot be examined gives false instead of
    // throwing.
    if (!std::filesystem::is_directory(options.assetsDir, ec))
        return Usage(err, options.assetsDir.string() + " is not a folder");

    AssetProblems problems = ValidateAssets(options);
    for (const AssetProblem& p : problems.All()) out << p.Line() << "\n";
    // A folder without problems prints nothing; the exit code alone tells.
    if (problems.Empty()) return kOk;
    err << "escape-tool validate: " << problems.All().size() << " problem(s) in "
        << options.assetsDir.string() << "\n";
    return kBadInput;
}

}  // namespace escape::tool
