// The steps that move through the game around the levels: opening a level
// as the level select does.
#include <optional>
#include <string>

#include "app/script/step_registry.h"
#include "engine/core/run.h"
#include "game/data/level_vo.h"
#include "game/level/level_manager.h"

namespace escape::script {

namespace {

// A level scene loads on the frame after it is asked for; a transition scene
// in between takes a few more. Beyond this the level is not coming.
constexpr int kLevelLoadFrames = 600;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool Level(StepContext& ctx, const ScriptLine& line) {
    const std::string& id = line.args[0];
    auto& table = LevelVoCfgMgr::SP();
    if (table.ItemTable().empty()) return ctx.Fail("found no level table loaded");
    const LevelVo* record = table.GetConfig(id);
    if (!record) return ctx.Fail("found no level " + Quoted(id) + " in the level table");
    const std::string scene = record->Path;
    // A scene that cannot load says so in the loader's last error.
    const std::string earlierError = ctx.Run().Scenes().LastLoadError();
    auto loadFailure = [&]() -> std::optional<std::string> {
        const std::string& error = ctx.Run().Scenes().LastLoadError();
        if (error.empty() || error == earlierError) return std::nullopt;
        return error;
    };
    LevelManager::SP().CreateLevel(id);
    for (int frame = 0; frame < kLevelLoadFrames; ++frame) {
        if (auto error = loadFailure()) return ctx.Fail("found the scene " + Quoted(scene) + " not loading: " + *error);
        if (!ctx.RunFrames(1)) return false;
        if (ctx.Run().Scenes().Active().name == scene && !loadFailure()) return true;
    }
    return ctx.Fail("found the scene " + Quoted(ctx.Run().Scenes().Active().name) + " still active after " +
                    std::to_string(kLevelLoadFrames) + " frames, not " + Quoted(scene));
}

}  // namespace

void RegisterFlowSteps(StepRegistry& r) { r.Add({"level", "level ID", 1, 1, nullptr, Level}); }

}  // namespace escape::script
