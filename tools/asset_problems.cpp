/*
 * Gathers the problems the checks report, in the order they were first found, and drops one whose
 * three parts all equal an earlier one's.
 */
#include "tools/asset_problems.h"

#include <algorithm>

namespace escape::tool {

void AssetProblems::Add(std::string file, std::string place, std::string what) {
    AssetProblem p{std::move(file), std::move(place), std::move(what)};
    const bool seen = std::any_of(problems_.begin(), problems_.end(), [&](const AssetProblem& q) {
        return q.file == p.file && q.place == p.place && q.what == p.what;
    });
    if (!seen) problems_.push_back(std::move(p));
}

}  // namespace escape::tool
