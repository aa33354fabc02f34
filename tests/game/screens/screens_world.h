#pragma once
// The level-flow world with the menu screens of the real game: the shipped
// settings, guide and achievement templates, the achievement scene and its
// sprites, an achievement table of the test's size, and the launch's part for
// them (the settings and guide controllers, a plain tip panel, the
// achievement manager and table). Scenes "Welcome" and "StageScene" are bare.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/script/step_registry.h"
#include "engine/core/transform.h"
#include "game/audio/rz_audio_manager.h"
#include "game/data/achievement_vo.h"
#include "game/screens/achievement_mgr.h"
#include "game/screens/guide_panel_ctrl.h"
#include "game/screens/set_up_panel_ctrl.h"
#include "tests/game/level/level_world.h"
#include "tests/support/script_play.h"

namespace escape::testing {

// The HUD's part the panels need: views handed over with "VTUI_GameUI_AddChild" go under it.
class AdoptingHud : public RZUIBaseView {
public:
    void OnCreate() override { RZEventManager::SP().AddEvent<&AdoptingHud::onAddChild>(VTEvent::VTUI_GameUI_AddChild, this); }
    void OnDestroy() override {
        RZEventManager::SP().RemoveAllEvent(this);
        RZUIBaseView::OnDestroy();
    }

private:
    void onAddChild(const std::string&, RZArgs args) {
        Component* view = args.empty() ? nullptr : args[0].AsObject<Component>();
        if (view) view->GetTransform()->SetParent(GetTransform(), false);
    }
};

class ScreensWorld : public LevelWorld {
public:
    explicit ScreensWorld(int achievements = 12) {
        plainScreens = {VTUIConfig::GameUI, VTUIConfig::TipPanel};
        withAudio = true;
        static std::once_flag once;
        std::call_once(once, [] { ClassRegistry::Global().Register<AdoptingHud>("AdoptingHud").Base<RZUIBaseView>(); });
        assets.Write("Resources/GameUI.json",
                     R"({"root": {"name": "GameUI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                          "components": [{"class": "AdoptingHud"}]}})");
        launchMore = [] {
            auto& ui = RZUIMananger::SP();
            ui.RegisterUICtrl(VTUIConfig::SetUpPanel,
                              std::make_unique<SetUpPanelCtrl>(*UIConfig::GetRZUIVo(VTUIConfig::SetUpPanel)));
            ui.RegisterUICtrl(VTUIConfig::GuidePanel,
                              std::make_unique<GuidePanelCtrl>(*UIConfig::GetRZUIVo(VTUIConfig::GuidePanel)));
            AchievementMgr::SP().Init();
            AchievementVoCfgMgr::SP().InitFromResource("Configs/AchievementCfg");
        };
        for (const char* t : {"SetUpPanel", "GuidePanel", "AchievementCard", "AchievementItem", "AchievementPage"})
            assets.Write(std::string("Resources/") + t + ".json", ReadShipped(std::string("Resources/") + t + ".json"));
        assets.Write("Scenes/AchievementScene.json", ReadShipped("Scenes/AchievementScene.json"));
        assets.Write("Resources/TipPanel.json",
                     R"({"root": {"name": "TipPanel", "rect": {}, "components": [{"class": "RZUIBaseView"}]}})");
        // The screens' sprites; the guide shows an item of the bag.
        std::filesystem::create_directories(assets.Root() / "Resources/SpriteAtlas");
        for (const char* atlas : {"UIAtlas", "ItemAtlas"}) {
            const std::string path = std::string("Resources/SpriteAtlas/") + atlas;
            assets.Write(path + ".json", ReadShipped(path + ".json"));
            std::filesystem::copy_file(std::filesystem::path(ESCAPE_ASSETS_DIR) / (path + ".png"),
                                       assets.Root() / (path + ".png"), std::filesystem::copy_options::overwrite_existing);
        }
        std::string table;
        for (int id = 1; id <= achievements; ++id) {
            // Twelve pictures ship; larger tables reuse them.
            int picture = (id - 1) % 12 + 1;
            table += (table.empty() ? "" : ",") + ("{\"ID\": " + std::to_string(id) +
                                                    ", \"Path\": \"Achievements/Ach" + std::to_string(picture) + "\"}");
            if (id <= 12)
                assets.Write("Resources/Achievements/Ach" + std::to_string(id) + ".png",
                             ReadShipped("Resources/Achievements/Ach" + std::to_string(id) + ".png"));
        }
        assets.Write("Resources/Configs/AchievementCfg.json", "[" + table + "]");
        const char* camera =
            R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]}]})";
        assets.Write("Scenes/Welcome.json", camera);
        RegisterPlaySteps(steps);
    }

    // A progress document with the guide shown, s1 open and these achievements.
    static std::string ProgressWith(const std::vector<int>& achievements, int volume = 60, bool muted = false) {
        std::string ids;
        for (int id : achievements) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        return std::string("{\"IsFirst\":true,\"IsGuide\":true,\"SoundVolume\":") + std::to_string(volume) +
               ",\"IsSound\":" + (muted ? "true" : "false") +
               ",\"Levels\":{\"s1\":{\"ID\":\"s1\",\"Type\":1,\"IsTip\":false,\"IsAnswer\":false}},\"Achievements\":[" +
               ids + "]}";
    }

    // Plays script lines on the run; the outcome's message on failure.
    script::ScriptOutcome PlayLines(const std::string& text) {
        return PlayScript(text, "test.script", steps, Run(), [this] { Step(); });
    }

    static std::filesystem::path SaveFile() { return RZSaveData::SP().PathOf("UserData.rezo"); }
    static void Show(int uiid) { Raise(RZUIEvent::UIShow, {RZArg(uiid)}); }
    static void Hide(int uiid) { Raise(RZUIEvent::UIHide, {RZArg(uiid)}); }
    static SetUpPanelCtrl* Settings() { return RZUIMananger::SP().GetUICtrl<SetUpPanelCtrl>(VTUIConfig::SetUpPanel); }
    static GuidePanelCtrl* Guide() { return RZUIMananger::SP().GetUICtrl<GuidePanelCtrl>(VTUIConfig::GuidePanel); }

    script::StepRegistry steps;
};

}  // namespace escape::testing
