#pragma once
// A small game for the level-flow tests: a temporary assets folder with a
// level table, level scenes the tests write, the level-select scene, the
// HUD's and the guide's templates; a run booted through the real director
// with a launch class that does the level flow's part of the game's launch
// (UI records and two controllers, the level manager, deferred execution,
// the configuration, the level table, the user's progress, the level-over
// handler and a recording advert adapter). Everything is driven through the
// event bus, scene loading and run.Step().
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/types/all_types.h"
#include "engine/core/class_registry.h"
#include "engine/core/run.h"
#include "engine/fsm/fsm_variables.h"
#include "game/ads/vt_ads_manager.h"
#include "game/audio/rz_audio_services.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_execute_mgr.h"
#include "game/data/level_vo.h"
#include "game/data/rz_save_data.h"
#include "game/data/ui_config.h"
#include "game/data/vt_config.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"
#include "game/level/level_scene.h"
#include "game/level/vt_stage_transition_base.h"
#include "game/screens/fixed_level_list.h"
#include "game/screens/game_ui_ctrl.h"
#include "game/ui/rz_director_ui.h"
#include "game/ui/rz_ui_base_view.h"
#include "game/ui/rz_ui_ctrl_template.h"
#include "game/ui/rz_ui_event.h"
#include "game/ui/rz_ui_mananger.h"
#include "tests/support/temp_folder.h"
#include "tests/support/files.h"

namespace escape::testing {

// Every call the façade forwards, as text ("ShowBanner banner").
class RecordingAds : public IADSAdapter {
public:
    std::vector<std::string> calls;
    int interstitialAnswer = static_cast<int>(RZAdsCode::OK);

    void ShowBanner(const std::string& id) override { calls.push_back("ShowBanner " + id); }
    void ShowBanner(const std::string& id, Vec2 pos, Camera* camera) override {
        calls.push_back("ShowBanner " + id + " at " + std::to_string(pos.x) + "," + std::to_string(pos.y) +
                        (camera ? " with a camera" : ""));
    }
    void HideBanner(const std::string& id) override { calls.push_back("HideBanner " + id); }
    void ForceUpdatePosition(const std::string& id, int x, int y) override {
        calls.push_back("ForceUpdatePosition " + id + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void PreLoadInterstitial() override { calls.push_back("PreLoadInterstitial"); }
    void PreLoadRewardedVideo() override { calls.push_back("PreLoadRewardedVideo"); }
    int ShowInterstitial() override {
        calls.push_back("ShowInterstitial");
        return interstitialAnswer;
    }
    int ShowRewardedVideo() override {
        calls.push_back("ShowRewardedVideo");
        return static_cast<int>(RZAdsCode::NoReady);
    }
    bool AdsIsPermission(const std::string& id) override {
        calls.push_back("AdsIsPermission " + id);
        return true;
    }
    bool AdsIsReady(const std::string& id) override {
        calls.push_back("AdsIsReady " + id);
        return id == "rewardedvideo";
    }
};

// The events of the level flow raised on the run's bus, in order, with their
// arguments as text ("VTUI_GameUI_UpdateStageBtn 0", "RZUIShow 9").
class EventLog {
public:
    static constexpr const char* kTags[] = {RZUIEvent::UIShow,
                                            RZUIEvent::UIDestory,
                                            "ChangeStage",
                                            "VTUI_GameUI_UpdateStageBtn",
                                            "VTUI_GameUI_VisbleStageBtnBox",
                                            "GameOver",
                                            "LevelWin"};
    EventLog() {
        for (const char* tag : kTags) RZEventManager::SP().AddEvent<&EventLog::OnEvent>(tag, this);
    }
    ~EventLog() {
        if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> lines;
    void Clear() { lines.clear(); }
    // The lines of one tag, without the tag.
    std::vector<std::string> Of(std::string_view tag) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.rfind(std::string(tag), 0) == 0 && (l.size() == tag.size() || l[tag.size()] == ' '))
                out.push_back(l.size() == tag.size() ? "" : l.substr(tag.size() + 1));
        }
        return out;
    }

private:
    void OnEvent(const std::string& tag, RZArgs args) {
        std::string line = tag;
        for (const RZArg& a : args) {
            line += " ";
            if (a.IsBool())
                line += a.AsBool() ? "true" : "false";
            else if (a.IsInt())
                line += std::to_string(a.AsInt());
            else if (a.IsString())
                line += a.AsString();
            else
                line += "?";
        }
        lines.push_back(line);
    }
};

// A controller whose view is a plain RZUIBaseView (the HUD and the guide come later).
class PlainCtrl : public RZUICtrlTemplate<RZUIBaseView> {
public:
    using RZUICtrlTemplate::RZUICtrlTemplate;
};

class LevelWorld;
inline LevelWorld*& CurrentWorld() {
    static LevelWorld* world = nullptr;
    return world;
}

// The scene of a level: the camera (at y 1.5, so a stage move that touches y
// shows), the root object "Level" with a LevelScene and `levelComponents`,
// and `more` root objects after it.
inline std::string LevelSceneJson(int total, int cur, const std::string& levelComponents = "",
                                  const std::string& more = "") {
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 1.5, -10], "components": [{"class": "Camera"}]},
      {"name": "Level", "components": [{"class": "LevelScene", "m_TotalStage": )" +
           std::to_string(total) + R"(, "m_CurStage": )" + std::to_string(cur) + "}" +
           (levelComponents.empty() ? "" : ", " + levelComponents) + R"(]},
      {"name": "Props", "children": [{"name": "Box"}]})" +
           (more.empty() ? "" : ", " + more) + "]}";
}

// A machine for VTStageTransitionFsm: idle until a stage change switches it
// to "StartStageTransform", where it waits (long enough never to end in a test).
inline std::string TransitionMachineJson(const std::string& name = "Transition",
                                         const std::string& startState = "StartStageTransform") {
    return R"({"class": "StateMachine", "fsmName": ")" + name + R"(", "startState": "Idle", "states": [
      {"name": "Idle"},
      {"name": ")" +
           startState + R"(", "actions": [{"class": "Wait", "time": 1000, "finishEvent": "DONE"}],
       "transitions": [{"event": "DONE", "to": "Idle"}]}]})";
}

class LevelWorld {
public:
    static constexpr const char* kLaunchModule = "LevelFlowTests";
    static constexpr const char* kLaunchClass = "Launch";

    // The level table: chains s1 > s2 > s3 and s6 > s7, and the last two levels.
    static constexpr const char* kLevelTable = R"([
      {"ID": "s1", "Path": "Level1", "Order": 0, "AnswerID": 1, "NextID": "s2", "LockType": 0, "Img": ""},
      {"ID": "s2", "Path": "Level2", "Order": 1, "AnswerID": 2, "NextID": "s3", "LockType": 0, "Img": ""},
      {"ID": "s3", "Path": "Level3", "Order": 2, "AnswerID": 3, "NextID": "", "LockType": 0, "Img": ""},
      {"ID": "s6", "Path": "Level6", "Order": 5, "AnswerID": 6, "NextID": "s7", "LockType": 0, "Img": ""},
      {"ID": "s7", "Path": "Level7", "Order": 6, "AnswerID": 7, "NextID": "", "LockType": 0, "Img": ""},
      {"ID": "s29", "Path": "Level29", "Order": 28, "AnswerID": 29, "NextID": "", "LockType": 0, "Img": ""},
      {"ID": "s30", "Path": "Level30", "Order": 29, "AnswerID": 30, "NextID": "", "LockType": 1, "Img": ""}
    ])";

    testing::TempAssets assets;
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
    // The save document the progress loads at the next boot (none: as it is on disk).
    std::optional<std::string> progress;
    // The level command the launch installs (null: the base command).
    std::function<std::unique_ptr<LevelBaseCommand>()> command;
    // The screens registered with a plain view, and more of the launch run after the rest.
    std::vector<int> plainScreens = {VTUIConfig::GameUI, VTUIConfig::GuidePanel};
    std::function<void()> launchMore;
    // Gives the runs the audio layer's services, as the game does (the progress then sets the volumes).
    bool withAudio = false;

    LevelWorld() {
        CurrentWorld() = this;
        RegisterAllTypes();
        RZLaunchRegistry::Register<Launch>(kLaunchModule, kLaunchClass);
        assets.Write("Resources/RZEngineConfig.json", std::string(R"({"m_AssemblyName": ")") + kLaunchModule +
                                                          R"(", "m_LaunchClassName": ")" + kLaunchClass +
                                                          "\"}");
        assets.Write("Resources/RZUICanvas.json", ReadShipped("Resources/RZUICanvas.json"));
        assets.Write("Resources/FsmGlobals.json",
                     R"({"variables": [{"name": "VTGlobalCurStage", "type": "int", "value": 0}]})");
        WriteConfig(8.55f);
        assets.Write("Resources/Configs/LevelCfg.json", kLevelTable);
        assets.Write(
            "Resources/GameUI.json",
            R"({"root": {"name": "GameUI", "rect": {}, "components": [{"class": "RZUIBaseView"}]}})");
        assets.Write(
            "Resources/GuidePanel.json",
            R"({"root": {"name": "GuidePanel", "rect": {}, "components": [{"class": "RZUIBaseView"}]}})");
        const char* camera =
            R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]}]})";
        assets.Write("Scenes/StageScene.json", camera);
        assets.Write("Scenes/Loading.json", camera);
        for (const char* level : {"Level1", "Level2", "Level3", "Level6", "Level7", "Level29", "Level30"})
            WriteScene(level, LevelSceneJson(1, 1));
    }
    ~LevelWorld() {
        Shutdown();
        CurrentWorld() = nullptr;
    }
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // The real HUD with only its stage buttons (no pictures, panels or title to
    // load), for tests that change stage as a player does, through those buttons.
    void UseStageButtonHud() {
        nlohmann::json doc = nlohmann::json::parse(ReadShipped("Resources/GameUI.json"));
        nlohmann::json& root = doc["root"];
        nlohmann::json kept = nlohmann::json::array();
        for (nlohmann::json& child : root["children"]) {
            if (child["name"] != "StageBtnBox") continue;
            for (nlohmann::json& button : child["children"]) {
                for (nlohmann::json& component : button["components"]) component.erase("sprite");
            }
            kept.push_back(child);
        }
        root["children"] = kept;
        nlohmann::json view = {{"class", "GameUI"}};
        for (const char* ref : {"StageBtnBox", "PreStageBtn", "NextStageBtn"}) view[ref] = root["components"][0][ref];
        root["components"] = nlohmann::json::array({view});
        assets.Write("Resources/GameUI.json", doc.dump());
        std::erase(plainScreens, VTUIConfig::GameUI);
        launchMore = [more = std::move(launchMore)] {
            RZUIMananger::SP().RegisterUICtrl(VTUIConfig::GameUI,
                                              std::make_unique<GameUICtrl>(*UIConfig::GetRZUIVo(VTUIConfig::GameUI)));
            if (more) more();
        };
    }

    void WriteScene(const std::string& name, const std::string& json) {
        assets.Write("Scenes/" + name + ".json", json);
    }
    void WriteConfig(float interval) {
        assets.Write("Resources/VTConfig.json",
                     R"({"m_Type": 0, "m_OpenLevelNum": 3, "m_VTStageTransitionInterval": )" +
                         std::to_string(interval) + "}");
    }

    // A new run on the same assets and data folder (a fresh start of the
    // game on the same installation), booted up to the level select.
    RunContext& Boot(RunOptions extra = {}) {
        Shutdown();
        extra.assetsDir = assets.Root();
        extra.dataDir = assets.Root() / "data";
        run_ = std::make_unique<RunContext>(extra);
        events_ = std::make_unique<EventLog>();
        InstallGameUiServices(*run_);
        if (withAudio) InstallGameAudioServices(*run_);
        RZDirector::InstallStartupHook(*run_);
        bool started = run_->Start("StageScene");
        if (started) run_->Step();
        return *run_;
    }
    // The save document of a progress: the guide flag and one entry per level.
    static std::string ProgressJson(bool guideShown, const std::vector<std::pair<std::string, int>>& levels) {
        std::string entries;
        for (const auto& [id, type] : levels) {
            entries += (entries.empty() ? "" : ",") +
                       ("\"" + id + "\":{\"ID\":\"" + id + "\",\"Type\":" + std::to_string(type) +
                        ",\"IsTip\":false,\"IsAnswer\":false}");
        }
        return std::string("{\"IsFirst\":true,\"IsGuide\":") + (guideShown ? "true" : "false") +
               ",\"SoundVolume\":60,\"IsSound\":false,\"Levels\":{" + entries + "},\"Achievements\":[]}";
    }

    void Shutdown() {
        events_.reset();
        run_.reset();
    }

    RunContext& Run() { return *run_; }
    EventLog& Events() { return *events_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) run_->Step();
    }
    // Starts a level as the level select does, and runs the frame that loads it.
    void Play(const std::string& levelID) {
        LevelManager::SP().CreateLevel(levelID);
        Step();
    }
    static void Raise(std::string_view tag, std::initializer_list<RZArg> args = {}) {
        RZEventManager::SP().ExecuteEvent(tag, args);
    }

    const std::string& SceneName() const { return run_->Scenes().Active().name; }
    LevelScene* Level() const { return run_->Objects().FindObjectOfType<LevelScene>(); }
    VTStageTransitionBase* Transition() const {
        LevelScene* level = Level();
        return level ? level->m_Transition.Get() : nullptr;
    }
    Vec3 CameraPosition() const {
        Camera* camera = Camera::Main();
        return camera ? camera->GetTransform()->Position() : Vec3(-999, -999, -999);
    }
    static std::optional<int> GlobalStage() {
        int* v = GlobalFsmVariables().Get<int>(VTStageTransitionBase::kCurStageVariable);
        return v ? std::optional<int>(*v) : std::nullopt;
    }
    static int ProgressOf(const std::string& id) {
        auto entry = VTUserDataManager::SP().GetLevelData(id);
        return entry ? entry->Type : 0;
    }
    static PlainCtrl* Ctrl(int uiid) { return RZUIMananger::SP().GetUICtrl<PlainCtrl>(uiid); }


private:
    // The level flow's part of the game's launch, in the launch's order.
    struct Launch : RZLaunchApp {
        void StartUp() override {
            LevelWorld& world = *CurrentWorld();
            UIConfig::Init();
            for (int id : world.plainScreens)
                RZUIMananger::SP().RegisterUICtrl(id, std::make_unique<PlainCtrl>(*UIConfig::GetRZUIVo(id)));
            LevelManager::SP().Init(world.command ? world.command() : nullptr);
            RZExecuteMgr::SP().Init(VTExecuteTag::TagMaxNum);
            VTConfig::SP().Init();
            auto table = RunContext::Current().GetResources().LoadText("Configs/LevelCfg");
            LevelVoCfgMgr::SP().Init(table.get());
            if (world.progress) {
                RZSaveData::SP().Init(RunContext::Current().App().identifier);
                RZSaveData::SP().WriteData("UserData.rezo", *world.progress);
                world.progress.reset();
            }
            VTUserDataManager::SP().Init();
            LevelManager::SP().LevelOverAction.Connect(&ItemSpecification::LevelOver);
            VTADSManager::Init(world.ads);
            if (world.launchMore) world.launchMore();
        }
    };

    std::unique_ptr<RunContext> run_;
    std::unique_ptr<EventLog> events_;
};

}  // namespace escape::testing
