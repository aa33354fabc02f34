#pragma once
// A run booted through the director with a launch class that only starts the
// plug-in, over a resource folder of the test's own (engine configuration,
// UI canvas, a one-camera scene "Room") with the plug-in configurations the
// test writes under a launch key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/run.h"
#include "engine/platform/java_bridge.h"
#include "game/ads/vt_plugin_sdk_util.h"
#include "game/core/rz_director.h"
#include "game/core/rz_launch_app.h"
#include "game/data/rz_encrypt.h"
#include "tests/support/temp_folder.h"

namespace escape::testing {

struct PluginLaunch : RZLaunchApp {
    void StartUp() override { VTPluginSDKUtil::Init(VTPluginSDKUtil::LaunchKey()); }
};

struct StartUpFixture : ::testing::Test {
    TempFolder folder{"escape-plugin-start"};
    void SetUp() override {
        RZLaunchRegistry::Register<PluginLaunch>("PluginTest", "PluginLaunch");
        folder.Write("Resources/RZEngineConfig.json",
                     R"({"m_AssemblyName": "PluginTest", "m_LaunchClassName": "PluginLaunch"})");
        folder.Write("Resources/RZUICanvas.json", R"({"root": {"name": "RZUICanvas", "rect": {}}})");
        folder.Write("Scenes/Room.json",
                     R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera"}]}]})");
    }
    void WriteConfig(const char* name, const std::string& text, const std::string& key = VTPluginSDKUtil::kDefaultLaunchKey) {
        folder.Write(std::string("Resources/") + name, RZEncrypt::Encrypt(ByteView(text), ByteView(key)));
    }
    RunOptions Options(double step = 0.05) {
        RunOptions o;
        o.assetsDir = folder.Path();
        o.fixedStep = step;
        o.language = "en";
        return o;
    }
};

inline void Boot(RunContext& run, const std::shared_ptr<IJavaBridge>& bridge) {
    JavaBridge::Install(bridge);
    RZDirector::InstallStartupHook(run);
    ASSERT_TRUE(run.Start("Room"));
}

}  // namespace escape::testing
