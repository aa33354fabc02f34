// The steps that move through the game around the levels: opening a level
// as the level select does, starting from a prepared save, and reading what
// the save file on disk holds.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#include "app/script/progress_names.h"
#include "app/script/step_registry.h"
#include "engine/core/resources.h"
#include "engine/core/run.h"
#include "engine/json/json_mapper.h"
#include "game/data/byte_view.h"
#include "game/data/level_vo.h"
#include "game/data/rz_save_data.h"
#include "game/data/user_data.h"
#include "game/data/vt_user_data_manager.h"
#include "game/effects/effects_random.h"
#include "game/level/level_manager.h"

namespace escape::script {

namespace {

// A level scene loads on the frame after it is asked for; a transition scene
// in between takes a few more. Beyond this the level is not coming.
constexpr int kLevelLoadFrames = 600;
constexpr const char* kSaveSuffix = ".rezo";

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

std::string ReadableFile(const ScriptLine& line) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(line.rest, ec)) return "FILE must be a readable file, not " + Quoted(line.rest);
    return {};
}

// The progress a save file's bytes hold, or why they hold none.
std::optional<UserData> ReadSave(const Bytes& bytes, const std::string& name, std::string& why) {
    std::optional<std::string> text = RZSaveData::SP().Decipher(bytes);
    if (!text) {
        why = "not enciphered with this game's save key (made with escape-tool save-make?)";
        return std::nullopt;
    }
    auto mapped = json::JsonMapper::ToObject<UserData>(*text, name);
    if (!mapped) {
        why = "no progress document: " + mapped.error.Message();
        return std::nullopt;
    }
    // The launch would not take it either, and start from the backup instead.
    json::Json doc = json::Json::parse(*text, nullptr, false);
    bool named = false;
    std::apply([&](const auto&... f) { ((named = named || doc.contains(f.name)), ...); }, UserData::JsonFields());
    if (!named) {
        why = "no progress document: it names none of the progress members";
        return std::nullopt;
    }
    return std::move(*mapped.value);
}

// The save the launch reads, replaced by FILE and read again as a fresh run
// reads it: the progress and the volumes it sets.
bool SetProgress(StepContext& ctx, const ScriptLine& line) {
    auto& save = RZSaveData::SP();
    auto& users = VTUserDataManager::SP();
    if (!save.IsInited() || users.DataName().empty()) return ctx.Fail("found no progress loaded by the launch");
    std::string bytes;
    if (!Resources::ReadFile(line.rest, bytes)) return ctx.Fail("found " + Quoted(line.rest) + " unreadable");
    std::string why;
    std::optional<UserData> prepared = ReadSave(ToBytes(bytes), line.rest, why);
    if (!prepared) return ctx.Fail("found " + Quoted(line.rest) + " " + why);
    if (!save.WriteData(users.DataName(), json::JsonMapper::ToJson(*prepared)))
        return ctx.Fail("found the save file " + Quoted(save.PathOf(users.DataName()).string()) + " not writable");
    std::string name = users.DataName();
    if (name.ends_with(kSaveSuffix)) name.resize(name.size() - std::string_view(kSaveSuffix).size());
    users.Init(name);
    return true;
}

// What the file on disk holds now, as a player who closed the game would find it.
bool ExpectSavedProgress(StepContext& ctx, const ScriptLine& line) {
    const std::string& id = line.args[0];
    auto& save = RZSaveData::SP();
    auto& users = VTUserDataManager::SP();
    if (!save.IsInited() || users.DataName().empty()) return ctx.Fail("found no progress loaded by the launch");
    const std::filesystem::path file = save.PathOf(users.DataName());
    Bytes bytes;
    if (!save.Store().Exists(file) || !save.Store().Read(file, bytes))
        return ctx.Fail("found no save file " + Quoted(file.string()));
    std::string why;
    std::optional<UserData> saved = ReadSave(bytes, file.string(), why);
    if (!saved) return ctx.Fail("found the save file " + why);
    const UserLevelData* entry = saved->Levels.get(id);
    const int got = entry ? entry->Type : 0;
    if (got == *ParseProgress(line.args[1])) return true;
    return ctx.Fail("found " + id + " " + DescribeProgress(got) + " in the save file");
}

std::optional<uint32_t> ParseSeed(const std::string& s) {
    uint32_t seed = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return seed;
}

// The effects' random source seeded again, as --seed seeds it at the launch:
// a level's script written against the seed of a fresh run then meets the
// same falls and spawns when the level comes later in a longer run.
bool Seed(StepContext&, const ScriptLine& line) {
    SetEffectsRandomSeed(*ParseSeed(line.args[0]));
    return true;
}

}  // namespace

void RegisterFlowSteps(StepRegistry& r) {
    r.Add({"level", "level ID", 1, 1, nullptr, Level});
    r.Add({"set-progress", "set-progress FILE", 1, -1, ReadableFile, SetProgress});
    r.Add({"expect-saved-progress", "expect-saved-progress LEVEL locked|open|won|0|1|2", 2, 2,
           [](const ScriptLine& l) { return ProgressProblem(l.args[1]); }, ExpectSavedProgress});
    r.Add({"seed", "seed N", 1, 1,
           [](const ScriptLine& l) {
               return ParseSeed(l.args[0]) ? std::string() : "N must be a whole number from 0 to 4294967295";
           },
           Seed});
}

}  // namespace escape::script
