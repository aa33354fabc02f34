#pragma once
// A run with the desktop plug-in installed and its adverts started with a
// listener that records every callback; optionally a UI world (camera,
// game canvas, input module) so its overlay can be tapped as a finger would.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/desktop_plugin.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/loom.h"
#include "engine/platform/plugin_names.h"
#include "engine/ui/canvas.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape::testing {

class RecordingListener : public JavaProxy {
public:
    RecordingListener() : JavaProxy(plugin_names::kRZADSListener) {}
    bool Invoke(std::string_view method, const JavaArgs& args) override {
        std::string line(method);
        for (const auto& a : args) line += " " + a.Text();
        calls.push_back(line);
        return true;
    }
    std::vector<std::string> calls;
};

// Stands for the game's "RZDialogManager": records the answers it is sent.
class DialogReceiver : public Component {
public:
    void OnSubmit(std::string id) { answers.push_back("OnSubmit " + id); }
    void OnCancel(std::string id) { answers.push_back("OnCancel " + id); }
    std::vector<std::string> answers;
};

inline void RegisterReceiver() {
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistry::Global()
            .Register<DialogReceiver>("DesktopPluginTestDialogReceiver")
            .Method("OnSubmit", &DialogReceiver::OnSubmit)
            .Method("OnCancel", &DialogReceiver::OnCancel);
    });
}

struct PluginWorld {
    static constexpr double kStep = 0.25;

    explicit PluginWorld(std::string config, DesktopPluginOptions options = {}, bool withUi = false) : run(Options()) {
        if (withUi) ui.emplace(run);
        Loom::Initialize();
        plugin = std::make_shared<DesktopPlugin>(std::move(options));
        JavaBridge::Install(plugin);
        listener = std::make_shared<RecordingListener>();
        wrapper = JavaObjectHandle(JavaClass(plugin_names::kRZPluginSDK)
                                       .CallStatic("InitAds", {JavaValue::String(std::move(config)), JavaValue::Float(1),
                                                               JavaValue::Object(listener)})
                                       .AsObject());
    }
    static RunOptions Options() {
        RunOptions o;
        o.assetsDir = ESCAPE_ASSETS_DIR;
        o.fixedStep = kStep;
        return o;
    }
    // Frames until the clock has moved `seconds` further.
    void Advance(double seconds) {
        plugin->WaitIdle();
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) run.Step();
    }
    // An advert wrapper call with the advert id first.
    JavaValue Ads(const std::string& method, const std::string& name, std::vector<int> ints = {}) {
        JavaArgs args{JavaValue::String(name)};
        for (int i : ints) args.push_back(JavaValue::Int(i));
        return wrapper.Call(method, std::move(args));
    }
    // Creates and loads an advert and waits for its answer.
    void Loaded(const std::string& name) {
        Ads("Create", name);
        Ads("LoadAds", name);
        Advance(1);
    }
    // A finger's tap at the centre of the object at `path` (down, a frame, up, a frame).
    void Press(const std::string& path) {
        SceneObject* o = run.Find(path);
        ASSERT_NE(o, nullptr) << path;
        std::optional<Vec2> p = ScreenCenterOf(*o);
        ASSERT_TRUE(p.has_value()) << path;
        ui->Tap(*p);
    }
    bool Shown(const std::string& path) const {
        SceneObject* o = run.Find(path);
        return o && o->ActiveInHierarchy() && !o->IsDestroyRequested();
    }

    RunContext run;
    std::optional<UiWorld> ui;
    std::shared_ptr<DesktopPlugin> plugin;
    std::shared_ptr<RecordingListener> listener;
    JavaObjectHandle wrapper;
};

}  // namespace escape::testing
