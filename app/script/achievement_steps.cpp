// The achievements' step: expect-achievements N, the number the player's
// progress holds as earned.
#include <charconv>
#include <string>

#include "app/script/step_registry.h"
#include "game/data/vt_user_data_manager.h"

namespace escape::script {

namespace {

bool ParseCount(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

bool ExpectAchievements(StepContext& ctx, const ScriptLine& line) {
    int want = 0;
    ParseCount(line.args[0], want);
    const auto& earned = VTUserDataManager::SP().Data().Achievements;
    if (static_cast<int>(earned.size()) == want) return true;
    std::string ids;
    for (int id : earned) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    return ctx.Fail("found " + std::to_string(earned.size()) + " earned" + (ids.empty() ? "" : " (" + ids + ")"));
}

}  // namespace

void RegisterAchievementSteps(StepRegistry& r) {
    r.Add({"expect-achievements", "expect-achievements N", 1, 1,
           [](const ScriptLine& l) {
               int n = 0;
               return ParseCount(l.args[0], n) ? std::string() : "N must be a whole number from 0";
           },
           ExpectAchievements});
}

}  // namespace escape::script
