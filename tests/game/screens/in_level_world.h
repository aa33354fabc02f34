#pragma once
// The in-level screens on the real director: the level-flow test world with
// the HUD, the win, lose, tip and answer panels, the bag, their shipped
// templates and sprites, the test level as levels s1 and s2, tip and answer
// tables of its own, and an advert adapter whose rewarded videos end as the
// test says. Buttons are pressed as a finger would, through the `press` step.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/backend/backend.h"
#include "engine/core/scene_object.h"
#include "game/ads/analysis_name.h"
#include "game/data/answer_vo.h"
#include "game/data/tip_vo.h"
#include "game/inventory/inventory_launch.h"
#include "game/screens/answer_panel_ctrl.h"
#include "game/screens/game_lose_panel_ctrl.h"
#include "game/screens/game_ui_ctrl.h"
#include "game/screens/game_win_panel_ctrl.h"
#include "game/screens/tip_panel_ctrl.h"
#include "tests/game/level/level_world.h"
#include "tests/support/files.h"
#include "tests/support/script_play.h"

namespace escape::testing {

// The recording adapter whose rewarded video ends when the test says, with
// the reward earned or not ("RewardedVideoOverADS" with [0] = the result,
// raised as the advert manager raises it). Permission and readiness are settable.
class VideoAds : public RecordingAds {
public:
    bool permission = true;
    bool ready = true;
    // Set: every video ends at once with this result; empty: it waits for End().
    std::optional<bool> answer;
    int waiting = 0;

    int ShowRewardedVideo() override {
        calls.push_back("ShowRewardedVideo");
        ++waiting;
        if (answer) End(*answer);
        return static_cast<int>(RZAdsCode::OK);
    }
    bool AdsIsPermission(const std::string& id) override {
        calls.push_back("AdsIsPermission " + id);
        return permission;
    }
    bool AdsIsReady(const std::string& id) override {
        calls.push_back("AdsIsReady " + id);
        return ready;
    }
    // The oldest video still showing is closed: complete (true) or cut short.
    void End(bool complete) {
        if (waiting == 0) return;
        --waiting;
        RZEventManager::SP().ExecuteEvent(VTADSManager::RewardedVideoOver_ADS, {RZArg(complete)});
    }
    // The calls about the rectangle advert, in order ("ShowBanner rect at ...", "HideBanner rect").
    std::vector<std::string> RectCalls() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.find(" rect") != std::string::npos) out.push_back(c.substr(0, c.find(" at ")));
        }
        return out;
    }
};

class InLevelWorld {
public:
    // Level 1 (answer key 1): three answer pages; level 2 (key 2): one page.
    static constexpr const char* kTips = R"([
      {"LevelID": 1, "LangTxt": {"zh-cn": "先拨开关", "zh-hk": "先撥開關", "jp": "まずスイッチ", "ko": "먼저 스위치", "en": "Flip the switch first"}},
      {"LevelID": 2, "LangTxt": {"en": "Only English here"}}
    ])";
    static constexpr const char* kAnswers = R"([
      {"LevelID": 1, "TipImg": "Sprites/Sample/Switch", "LangTxt": {"en": "Page one", "zh-hk": "第一頁"}},
      {"LevelID": 1, "TipImg": "Sprites/Sample/Door", "LangTxt": {"en": "Page two"}},
      {"LevelID": 1, "TipImg": "Sprites/Sample/Wall", "LangTxt": {"en": "Page three"}},
      {"LevelID": 2, "TipImg": "Sprites/Sample/Shelf", "LangTxt": {"en": "The only page"}}
    ])";

    LevelWorld world;
    std::shared_ptr<VideoAds> ads = std::make_shared<VideoAds>();
    script::StepRegistry steps;
    // Draws frames when set (see DrawFrames).
    std::unique_ptr<Backend> backend;

    InLevelWorld() {
        world.ads = ads;
        auto& assets = world.assets;
        assets.Write("Resources/RZEngineConfig.json",
                     std::string(R"({"m_AssemblyName": ")") + LevelWorld::kLaunchModule +
                         R"(", "m_LaunchClassName": ")" + LevelWorld::kLaunchClass + R"(", "m_UseEventSystem": true})");
        for (const char* shipped : {"GameUI.json", "GameWinPanel.json", "GameLosePanel.json", "TipPanel.json",
                                    "AnswerPanel.json", "BagPanel.json", "BagItem.json", "BagItemPanel.json",
                                    "DragItem.json", "AchievementCard.json", "SpriteAtlas/ItemAtlas.json",
                                    "SpriteAtlas/UIAtlas.json", "Configs/NameCfg.json", "Configs/BagItemCfg.json",
                                    "Configs/BagItemCombineCfg.json"})
            assets.Write(std::string("Resources/") + shipped, ReadShipped(std::string("Resources/") + shipped));
        assets.Write("Resources/Configs/TipCfg.json", kTips);
        assets.Write("Resources/Configs/AnswerCfg.json", kAnswers);
        assets.Write("Resources/SetUpPanel.json",
                     R"({"root": {"name": "SetUpPanel", "rect": {}, "components": [{"class": "RZUIBaseView"}]}})");
        const std::filesystem::path shipped = std::filesystem::path(ESCAPE_ASSETS_DIR) / "Resources";
        for (const char* folder : {"Sprites/Sample"}) {
            std::filesystem::create_directories(assets.Root() / "Resources" / folder);
            std::filesystem::copy(shipped / folder, assets.Root() / "Resources" / folder,
                                  std::filesystem::copy_options::recursive);
        }
        for (const char* png : {"ItemAtlas.png", "UIAtlas.png"})
            std::filesystem::copy_file(shipped / "SpriteAtlas" / png, assets.Root() / "Resources/SpriteAtlas" / png);
        std::filesystem::create_directories(assets.Root() / "Resources/Sfx");
        std::filesystem::copy_file(std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests/engine/audio/data/tone_half_second.ogg",
                                   assets.Root() / "Resources/Sfx/click.ogg");
        const std::string level = ReadTextFile(std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests/game/level/test_level/TestLevel.json");
        world.WriteScene("Level1", level);
        // Level 2 is the same level won without an end picture.
        const std::string winWithPicture = R"({"class": "VTGameWin", "sprite": "Sprites/Sample/Door"})";
        std::string plain = level;
        plain.replace(plain.find(winWithPicture), winWithPicture.size(), R"({"class": "VTGameWin"})");
        world.WriteScene("Level2", plain);
        // The end panels with a sound to play.
        for (const char* panel : {"GameWinPanel", "GameLosePanel"}) {
            auto doc = nlohmann::json::parse(ReadShipped(std::string("Resources/") + panel + ".json"));
            doc["root"]["components"][1]["audioClip"] = "Sfx/click";
            assets.Write(std::string("Resources/") + panel + ".json", doc.dump());
        }
        world.plainScreens = {};
        world.launchMore = [] { RegisterScreens(); };
        RegisterPlaySteps(steps);
    }

    // The launch's part for these screens: their controllers and data.
    static void RegisterScreens() {
        auto& ui = RZUIMananger::SP();
        auto vo = [](int id) { return *UIConfig::GetRZUIVo(id); };
        ui.RegisterUICtrl(VTUIConfig::GameUI, std::make_unique<GameUICtrl>(vo(VTUIConfig::GameUI)));
        ui.RegisterUICtrl(VTUIConfig::GameWinPanel, std::make_unique<GameWinPanelCtrl>(vo(VTUIConfig::GameWinPanel)));
        ui.RegisterUICtrl(VTUIConfig::GameLosePanel, std::make_unique<GameLosePanelCtrl>(vo(VTUIConfig::GameLosePanel)));
        ui.RegisterUICtrl(VTUIConfig::TipPanel, std::make_unique<TipPanelCtrl>(vo(VTUIConfig::TipPanel)));
        ui.RegisterUICtrl(VTUIConfig::AnswerPanel, std::make_unique<AnswerPanelCtrl>(vo(VTUIConfig::AnswerPanel)));
        for (int id : {VTUIConfig::GuidePanel, VTUIConfig::SetUpPanel})
            ui.RegisterUICtrl(id, std::make_unique<PlainCtrl>(vo(id)));
        RegisterInventoryUICtrls();
        LoadInventoryData();
        auto& resources = RunContext::Current().GetResources();
        TipVoCfgMgr::SP().Init(resources.LoadText("Configs/TipCfg").get());
        AnswerVoCfgMgr::SP().Init(resources.LoadText("Configs/AnswerCfg").get());
        AnalysisName::Analysis();
    }

    // Boots in `language` (a system language tag) on the reference portrait
    // screen, with the guide already seen, and plays `levelID`.
    void Start(const std::string& levelID = "s1", const std::string& language = "en") {
        // The first boot starts from a progress with the guide seen; later ones read the save.
        if (!booted_ && !world.progress) world.progress = LevelWorld::ProgressJson(true, {{"s1", 1}, {"s2", 1}});
        booted_ = true;
        RunOptions options;
        options.language = language;
        options.screenWidth = 640;
        options.screenHeight = 1136;
        world.Boot(options);
        if (backend) {
            ASSERT_TRUE(backend->Open(world.Run()));
        }
        world.Play(levelID);
        Frames(2);
    }
    // Frames drawn off-screen from the next Start on.
    void DrawFrames() {
        BackendOptions options;
        options.headless = true;
        options.draw = true;
        backend = CreateBackend(options);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
            if (backend) backend->Present(world.Run());
        }
    }
    // Plays script lines on the run; the outcome's message says what failed.
    script::ScriptOutcome Play(const std::string& text, const std::filesystem::path& shots = {}) {
        script::Script s = script::SplitScript(text, "inline.script");
        if (std::string problem = script::CheckScript(s, steps); !problem.empty()) return {false, problem, 0};
        script::ScriptHost host;
        host.frame = [this] {
            Frames(1);
            return true;
        };
        if (backend && !shots.empty()) {
            host.shot = [this, shots](const std::string& name, std::string& why) {
                std::filesystem::create_directories(shots);
                if (backend->SaveFrame(world.Run(), shots / (name + ".png"))) return true;
                why = "could not write " + name;
                return false;
            };
        }
        return script::RunScript(s, steps, world.Run(), host);
    }
    // Presses the UI element at PATH under the UI canvas once what scales in has settled.
    void Press(const std::string& path) {
        Frames(30);
        auto outcome = Play("press " + std::string(kCanvas) + "/" + path);
        EXPECT_TRUE(outcome.ok) << outcome.message;
        Frames(1);
    }

    static constexpr const char* kCanvas = "RZUICanvas";

    template <class C>
    static C* Ctrl(int id) {
        return RZUIMananger::SP().GetUICtrl<C>(id);
    }
    static GameUICtrl* Hud() { return Ctrl<GameUICtrl>(VTUIConfig::GameUI); }
    static TipPanelCtrl* Tips() { return Ctrl<TipPanelCtrl>(VTUIConfig::TipPanel); }
    static AnswerPanelCtrl* Answers() { return Ctrl<AnswerPanelCtrl>(VTUIConfig::AnswerPanel); }
    static GameWinPanelCtrl* Win() { return Ctrl<GameWinPanelCtrl>(VTUIConfig::GameWinPanel); }
    static GameLosePanelCtrl* Lose() { return Ctrl<GameLosePanelCtrl>(VTUIConfig::GameLosePanel); }

    // Whether the object is there and active in the hierarchy.
    static bool Shown(const SceneObject* o) { return o && !o->IsDestroyRequested() && o->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const Ref<T>& c) {
        return c.Get() && Shown(c->Owner());
    }

    static void Raise(std::string_view tag, std::initializer_list<RZArg> args = {}) {
        RZEventManager::SP().ExecuteEvent(tag, args);
    }
    // Ends the level as its machine would: the trap on stage 1 loses it.
    void Lose1() {
        auto outcome = Play("tap Stage1/Trap\nframes 2");
        ASSERT_TRUE(outcome.ok) << outcome.message;
    }
    // Wins the test level through its switch and door.
    void Win1() {
        auto outcome = Play("tap Stage1/Switch\nwait 0.3\nexpect-stage 2\ntap Stage2/Door\nframes 2");
        ASSERT_TRUE(outcome.ok) << outcome.message;
    }
    static std::optional<UserLevelData> Saved(const std::string& id) { return VTUserDataManager::SP().GetLevelData(id); }

private:
    bool booted_ = false;
};

// How often each of some tags was raised on the run's bus.
class TagCount {
public:
    explicit TagCount(std::initializer_list<std::string_view> tags) {
        for (std::string_view tag : tags) RZEventManager::SP().AddEvent<&TagCount::On>(tag, this);
    }
    ~TagCount() {
        if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
    }
    TagCount(const TagCount&) = delete;
    TagCount& operator=(const TagCount&) = delete;
    int Of(const std::string& tag) const {
        auto it = counts_.find(tag);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    void On(const std::string& tag, RZArgs) { ++counts_[tag]; }
    std::map<std::string, int> counts_;
};

}  // namespace escape::testing
