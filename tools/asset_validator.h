#pragma once
// escape-tool validate: everything an assets folder refers to is there.
// Scenes and object templates load (classes, fields, object paths, resources,
// templates, methods: the loader's own checks), and beyond what loading
// checks: states, events, variables, animator states, UI ids, class names
// and record ids that fields name; every table record's scene, pictures,
// sprites, sounds, templates and records; every text in all five languages
// and fitting its box at the reference resolution.
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/asset_problems.h"

namespace escape::tool {

// The checks by name, in the order they run.
std::span<const std::string_view> ValidatorChecks();

struct ValidateOptions {
    std::filesystem::path assetsDir;          // holds Resources/ and Scenes/
    std::set<std::string, std::less<>> skip;  // names from ValidatorChecks()
    // Folders, relative to assetsDir ("Resources/Test"), whose scenes and
    // templates are not the game's (fixtures of the tests) and are not loaded.
    std::vector<std::string> exclude;
};

AssetProblems ValidateAssets(const ValidateOptions& options);

}  // namespace escape::tool
