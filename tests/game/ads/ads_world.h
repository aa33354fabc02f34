#pragma once
// A run for the advert tests: a recording bridge whose advert wrapper answers
// readiness and permission from tables the test sets, and a component that
// does the director's per-frame work the adverts need (the scheduler with the
// frame's scaled time, then the event bus's removal pass).
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/recording_java_bridge.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_schedule.h"

namespace escape::testing {

class FrameDriver : public Component {
public:
    void OnLateUpdate() override {
        RZSchedule::SP().Update(GameTime().deltaTime);
        RZEventManager::SP().Update();
    }
};

inline constexpr const char* kSdkClass = "com.rezo.rzpluginsdk.RZPluginSDK";
inline constexpr const char* kAdsWrapperClass = "test.AdsWrapper";

struct AdsWorld {
    explicit AdsWorld(double step = 1.0) : run(Options(step)) {
        bridge = std::make_shared<RecordingJavaBridge>();
        JavaBridge::Install(bridge);
        wrapper = std::make_shared<JavaObject>(kAdsWrapperClass);
        bridge->SetResult(kSdkClass, "InitAds", JavaValue::Object(wrapper));
        bridge->SetAnswer(kAdsWrapperClass, "AdsIsReady",
                          [this](const JavaCall& c) { return JavaValue::Boolean(ready[c.args[0].AsString()]); });
        bridge->SetAnswer(kAdsWrapperClass, "IsPermission",
                          [this](const JavaCall& c) { return JavaValue::Boolean(permission[c.args[0].AsString()]); });
        run.CreateObject("Driver")->AddComponent<FrameDriver>();
    }
    static RunOptions Options(double step) {
        RunOptions o;
        o.fixedStep = step;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) run.Step();
    }
    // The advert wrapper calls of one method, as "Method id".
    std::vector<std::string> WrapperCalls(const std::string& method) const {
        std::vector<std::string> out;
        for (const auto& c : bridge->CallsOf(method)) {
            if (c.className == kAdsWrapperClass) out.push_back(method + " " + c.args[0].AsString());
        }
        return out;
    }
    RunContext run;
    std::shared_ptr<RecordingJavaBridge> bridge;
    JavaObjectRef wrapper;
    std::map<std::string, bool> ready;
    std::map<std::string, bool> permission;
};

}  // namespace escape::testing
