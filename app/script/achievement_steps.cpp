// The achievements' step: expect-achievements N, the number the player's
// progress holds as earned. A part that an include step brought in was
// written for a fresh save, so there N counts what was earned since the
// part began.
#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "app/script/step_registry.h"
#include "game/data/vt_user_data_manager.h"

namespace escape::script {

namespace {

bool ParseCount(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// The earned achievements as each included part began, by part. One per run.
struct PartStarts {
    std::map<int, std::vector<int>> earned;
};

const std::vector<int>& Earned() { return VTUserDataManager::SP().Data().Achievements; }

void ObserveParts(StepContext& ctx, const Script& script, size_t index) {
    const int part = script.lines[index].part;
    if (part != 0 && (index == 0 || script.lines[index - 1].part != part))
        ctx.Run().Service<PartStarts>().earned[part] = Earned();
}

bool ExpectAchievements(StepContext& ctx, const ScriptLine& line) {
    int want = 0;
    ParseCount(line.args[0], want);
    std::vector<int> earned = Earned();
    std::string before;
    if (line.part != 0) {
        const std::vector<int>& start = ctx.Run().Service<PartStarts>().earned[line.part];
        std::erase_if(earned, [&](int id) { return std::find(start.begin(), start.end(), id) != start.end(); });
        before = " since " + line.file + " began, " + std::to_string(start.size()) + " before";
    }
    if (static_cast<int>(earned.size()) == want) return true;
    std::string ids;
    for (int id : earned) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    return ctx.Fail("found " + std::to_string(earned.size()) + " earned" + (ids.empty() ? "" : " (" + ids + ")") +
                    before);
}

}  // namespace

void RegisterAchievementSteps(StepRegistry& r) {
    r.Add({"expect-achievements", "expect-achievements N", 1, 1,
           [](const ScriptLine& l) {
               int n = 0;
               return ParseCount(l.args[0], n) ? std::string() : "N must be a whole number from 0";
           },
           ExpectAchievements});
    r.AddStepObserver(ObserveParts);
}

}  // namespace escape::script
