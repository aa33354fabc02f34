/*
 * Builds a tiny assets folder on disk and boots a run with the director on it. SetUp() registers
 * the types and writes the files, Boot() starts the run from them, and NewUiObject() needs that
 * run to exist. TearDown() drops the run while its temporary folder still exists.
 */
#include "widget_fixture.h"

#include <fstream>

#include "engine/ui/canvas.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_widget_types.h"

namespace widgettest {

using namespace escape;

namespace {
// Does nothing at start-up, so a test sees just the director and the small scene.
struct NoLaunch : RZLaunchApp {
    void StartUp() override {}
};

void WriteText(const std::filesystem::path& file, const std::string& text) {
    // An output stream does not create missing folders, so they are made first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
}  // namespace

void WidgetFixture::SetUp() {
    RegisterRZWidgetTypes();
    // These two names must equal m_AssemblyName and m_LaunchClassName in the configuration written
    // below.
    RZLaunchRegistry::Register<NoLaunch>("WidgetTests", "NoLaunch");
    WriteText(dir_ / "Resources/RZEngineConfig.json",
              R"({"m_ReferenceResolution": [640, 1136], "m_AssemblyName": "WidgetTests", "m_LaunchClassName": "NoLaunch"})");
    WriteText(dir_ / "Resources/RZUICanvas.json", R"({"root": {"name": "RZUICanvas", "rect": {}}})");
    WriteText(dir_ / "Scenes/Widgets.json",
              R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [3, 4, -10], "components": [{"class": "Camera"}]},
                              {"name": "EventSystem", "components": [{"class": "StandaloneInputModule"}]},
                              {"name": "Canvas", "rect": {}, "components": [{"class": "Canvas"}, {"class": "GraphicRaycaster"}]}]})");
}

void WidgetFixture::TearDown() { context_.reset(); }

RunContext& WidgetFixture::Boot(int w, int h) {
    RunOptions o;
    o.assetsDir = dir_;
    o.dataDir = dir_ / "data";
    o.screenWidth = w;
    o.screenHeight = h;
    context_ = std::make_unique<RunContext>(o);
    // Installed before Start(), so the hook is in place when the run starts up.
    RZDirector::InstallStartupHook(*context_);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(context_->Start("Widgets"));
    context_->Step();
    EXPECT_NE(RZDirector::SP(), nullptr);
    return *context_;
}

SceneObject* WidgetFixture::NewUiObject(const std::string& name) {
    SceneObject* o = context_->CreateObject(name, true);
    // Looked up by the name the scene file gives it; without such an object the new one stays a
    // root.
    if (SceneObject* canvas = context_->Find("Canvas")) o->SetParent(canvas, false);
    return o;
}

}  // namespace widgettest
