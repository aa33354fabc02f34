#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/run.h"
#include "engine/physics2d/collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_director_ui.h"
#include "game/ui/rz_event_trigger_listener.h"
#include "tests/game/ui/game_ui_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/files.h"

namespace escape {
namespace {

struct QuietLaunch : RZLaunchApp {
    void StartUp() override {}
};

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A scene with a main camera (no ray caster of its own) and a clickable box at the origin.
const char* kScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera"}]},
  {"name": "Box", "components": [{"class": "BoxCollider2D", "size": [1, 1]}]}
]})";

// The director boots with the UI layer's services: the real input module, the
// shipped canvas template, and the real ray caster on every scene's camera.
struct DirectorUiFixture : ::testing::Test {
    escape::testing::TempFolder folder{"escape-director-ui"};
    std::filesystem::path dir = folder.Path();
    void SetUp() override {
        testing::RegisterTestViews();
        RZLaunchRegistry::Register<QuietLaunch>("UiTest", "QuietLaunch");
        WriteText(dir / "Resources/RZEngineConfig.json",
                  R"({"m_AssemblyName": "UiTest", "m_LaunchClassName": "QuietLaunch", "m_UseEventSystem": true})");
        WriteText(dir / "Resources/RZUICanvas.json", testing::ReadShipped("Resources/RZUICanvas.json"));
        WriteText(dir / "Resources/Panel.json", testing::ReadShipped("Resources/Test/UI/PanelA.json"));
        WriteText(dir / "Scenes/One.json", kScene);
        WriteText(dir / "Scenes/Two.json", kScene);
    }
    RunOptions Options() {
        RunOptions o;
        o.assetsDir = dir;
        o.dataDir = dir / "data";
        return o;
    }
};

TEST_F(DirectorUiFixture, BootWiresTheUiAndTapsReachUiAndScene) {
    std::vector<std::string> log;
    std::vector<std::string> hooks;  // outlives the run, whose teardown still reports into it
    escape::RunContext run(Options());
    InstallGameUiServices(run);
    RZDirector::InstallStartupHook(run);
    ASSERT_TRUE(run.Start("One"));
    run.Step();
    RZDirector* d = RZDirector::SP();
    ASSERT_NE(d, nullptr);
    auto* module = d->RZInputModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Owner(), d->Root()->Owner());
    RZUICanvas* canvas = d->RZUICanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Camera(), d->MainCamera());
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->referenceResolution, d->EngineConfig()->ReferenceResolution());
    EXPECT_EQ(scaler->matchWidthOrHeight, d->MatchWidthOrHeight());
    auto* caster = d->MainCamera()->GetComponent<RZ2DRaycaster>();
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->maxRayIntersections, RZDirector::kRaycastIntersections);

    // A scene object that listens, tapped at the screen centre.
    RZEventTriggerListener::Get(run.Find("Box"))->OnClick.Connect(
        [&](SceneObject* go, PointerEventData&) { log.push_back(go->Name()); });
    auto tap = [&](Vec2 p) {
        run.GetInput().PointerDown(0, p);
        run.Step();
        run.GetInput().PointerUp(0, p);
        run.Step();
    };
    tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Box"}));

    // A screen shown through the manager covers the whole canvas and takes the tap.
    RZUIMananger::SP().RegisterUICtrl(1, std::make_unique<testing::TestPanelCtrl>(RZUIVo::Create(1, "Panel", 0), &hooks));
    RZEventManager::SP().ExecuteEvent(RZUIEvent::UIShow, {1});
    auto* view = RZUIMananger::SP().GetUICtrl<testing::TestPanelCtrl>(1)->View();
    ASSERT_NE(view, nullptr);
    auto* button = view->Owner()->AddComponent<Button>();
    button->onClick.AddListener([&] { log.push_back("panel"); });
    tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Box", "panel"}));

    // The next scene's camera gets a caster and the canvas; the shown view survives.
    ASSERT_TRUE(run.Scenes().LoadScene("Two"));
    run.Step();
    run.Step();
    EXPECT_NE(d->MainCamera()->GetComponent<RZ2DRaycaster>(), nullptr);
    EXPECT_EQ(canvas->Camera(), d->MainCamera());
    EXPECT_TRUE(RZUIMananger::SP().GetUICtrl(1)->IsShow());
    EXPECT_NE(RZUIMananger::SP().GetUICtrl<testing::TestPanelCtrl>(1)->View(), nullptr);
}

// The UI side belongs to the run that was given it, not to the process.
TEST_F(DirectorUiFixture, OnlyARunGivenTheUiServicesGetsTheUi) {
    for (bool given : {true, false, true}) {
        escape::RunContext run(Options());
        if (given) InstallGameUiServices(run);
        RZDirector::InstallStartupHook(run);
        ASSERT_TRUE(run.Start("One"));
        run.Step();
        RZDirector* d = RZDirector::SP();
        EXPECT_EQ(d->RZInputModule() != nullptr, given) << given;
        EXPECT_EQ(d->RZUICanvas() != nullptr, given) << given;
        EXPECT_EQ(d->MainCamera()->GetComponent<RZ2DRaycaster>() != nullptr, given) << given;
        EXPECT_EQ(run.Objects().FindObjectOfType<RZInputModule>() != nullptr, given) << given;
    }
}

}  // namespace
}  // namespace escape
