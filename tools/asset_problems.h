#pragma once
// What the asset validator finds: one problem a line, "FILE: PLACE: what is
// missing", FILE relative to the assets folder ("Scenes/Level3.json").
#include <string>
#include <vector>

namespace escape::tool {

struct AssetProblem {
    std::string file;
    std::string place;
    std::string what;

    std::string Line() const { return file + ": " + place + ": " + what; }
};

class AssetProblems {
public:
    // The same line twice (a template used by several files) is kept once.
    void Add(std::string file, std::string place, std::string what);
    const std::vector<AssetProblem>& All() const { return problems_; }
    bool Empty() const { return problems_.empty(); }

private:
    std::vector<AssetProblem> problems_;
};

}  // namespace escape::tool
