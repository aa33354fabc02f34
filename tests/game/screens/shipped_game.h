#pragma once
// The game booted as the executable boots it (director, launch, shipped
// scenes and templates), on a copy of the shipped assets in which the small
// test level stands in for levels 1, 2 and 30, so that starting them needs
// no puzzle of theirs. The save and preferences go to a data folder the test
// owns, so that two runs can share it as two launches of the game would. A
// progress document given is enciphered into the save before the launch
// reads it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/game_boot.h"
#include "app/script/step_registry.h"
#include "engine/core/input.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/json/json_mapper.h"
#include "game/data/rz_save_data.h"
#include "game/data/user_data.h"
#include "game/data/vt_user_data_manager.h"
#include "tests/support/files.h"
#include "tests/support/script_play.h"
#include "tests/support/temp_folder.h"

namespace escape::testing {

namespace fs = std::filesystem;

class ShippedAssets {
public:
    // A level select built from the level table with the shipped item template.
    static constexpr const char* kBuiltLevelList = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"class": "Camera", "orthographicSize": 5.68}]},
      {"name": "Canvas", "layer": 5, "rect": {},
       "components": [{"class": "Canvas", "renderMode": 1, "worldCamera": {"object": "Main Camera"}},
                      {"class": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [640, 1136], "matchWidthOrHeight": 0},
                      {"class": "GraphicRaycaster"},
                      {"class": "StageScene", "m_ItemPrefab": "NumStageItem", "m_Box": {"object": "Canvas/Box"}}],
       "children": [
         {"name": "Box", "rect": {"anchoredPosition": [0, -60], "sizeDelta": [600, 960]},
          "components": [{"class": "GridLayoutGroup", "cellSize": [110, 110], "spacing": [8, 8],
                          "constraint": 1, "constraintCount": 5}]},
         {"name": "Home", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [70, -70], "sizeDelta": [100, 100]},
          "components": [{"class": "Image"},
                         {"class": "RZButtonScale", "onClick": [{"target": "Canvas", "component": "StageScene", "method": "onClickHome"}]}]}]}]})";

    static constexpr const char* kStandIns[] = {"Level1", "Level2", "Level30"};

    ShippedAssets() {
        fs::copy(fs::path(ESCAPE_ASSETS_DIR), assets_.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string level = ReadTextFile(fs::path(ESCAPE_SOURCE_DIR) / "tests/game/level/test_level/TestLevel.json");
        for (const char* scene : kStandIns) assets_.Write(fs::path("Scenes") / (std::string(scene) + ".json"), level);
        assets_.Write("Scenes/BuiltLevelList.json", kBuiltLevelList);
        fs::create_directories(assets_.Root() / "Resources/Sfx");
        fs::copy_file(fs::path(ESCAPE_SOURCE_DIR) / "tests/engine/audio/data/tone_half_second.ogg",
                      assets_.Root() / "Resources/Sfx/click.ogg", fs::copy_options::overwrite_existing);
    }
    const TempAssets& Assets() const { return assets_; }

    static const ShippedAssets& Get() {
        static ShippedAssets assets;
        return assets;
    }

private:
    TempAssets assets_;
};

// A save document: levels won and open, achievements earned, the sound setting.
struct Progress {
    std::vector<int> won;
    std::vector<int> open;
    std::vector<int> achievements;
    int volume = 60;
    bool muted = false;

    std::string Json() const {
        std::string levels;
        auto add = [&](int n, int type) {
            const std::string id = "s" + std::to_string(n);
            levels += (levels.empty() ? "" : ",") + ("\"" + id + "\":{\"ID\":\"" + id + "\",\"Type\":" +
                                                     std::to_string(type) + ",\"IsTip\":false,\"IsAnswer\":false}");
        };
        for (int n : won) add(n, 2);
        for (int n : open) add(n, 1);
        std::string ids;
        for (int id : achievements) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        return "{\"IsFirst\":true,\"IsGuide\":true,\"SoundVolume\":" + std::to_string(volume) +
               ",\"IsSound\":" + (muted ? "true" : "false") + ",\"Levels\":{" + levels + "},\"Achievements\":[" +
               ids + "]}";
    }
};

// What the save file on disk holds now (a default document when it cannot be read).
inline UserData SavedProgress() {
    const std::string text = RZSaveData::SP().ReadData(VTUserDataManager::SP().DataName());
    auto mapped = json::JsonMapper::ToObject<UserData>(text, "UserData.rezo");
    return mapped ? std::move(*mapped.value) : UserData{};
}

class ShippedGame {
public:
    static constexpr const char* kLevels = "Canvas/List/Viewport/Levels";

    explicit ShippedGame(const fs::path& dataDir, std::optional<Progress> progress = std::nullopt) {
        RunOptions options;
        options.assetsDir = ShippedAssets::Get().Assets().Root();
        options.dataDir = dataDir;
        run_ = std::make_unique<RunContext>(options);
        if (progress) {
            RZSaveData::SP().Init(run_->App().identifier);
            RZSaveData::SP().WriteData("UserData.rezo", progress->Json());
        }
        app::BootGame(*run_);
        RegisterPlaySteps(steps_);
    }

    // Starts the run at `scene` and runs its first frame.
    bool Start(const std::string& scene) {
        if (!run_->Start(scene)) return false;
        run_->Step();
        return run_->Scenes().Active().name == scene;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) run_->Step();
    }
    RunContext& Run() { return *run_; }

    // Plays script lines on the run.
    script::ScriptOutcome Play(const std::string& lines) {
        return PlayScript(lines, "test.script", steps_, *run_, [this] { run_->Step(); });
    }

    // A touch down and up at the centre of a UI object, a frame each.
    void Tap(const SceneObject& object) {
        std::optional<Vec2> at = ScreenCenterOf(object);
        ASSERT_TRUE(at) << object.Name() << " has no screen point";
        Input& input = run_->GetInput();
        input.PointerMove(0, *at);
        input.PointerDown(0, *at);
        run_->Step();
        input.PointerUp(0, *at);
        run_->Step();
    }

    SceneObject* Find(const std::string& path) const { return run_->Find(path); }
    // A level's button in the fixed list, by number.
    SceneObject* LevelButton(int n) const { return run_->Find(std::string(kLevels) + "/" + std::to_string(n)); }

private:
    std::unique_ptr<RunContext> run_;
    script::StepRegistry steps_;
};

}  // namespace escape::testing
