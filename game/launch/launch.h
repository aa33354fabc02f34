#pragma once
// The game's launch class. The director creates it by the names in
// "RZEngineConfig" ("EscapeGame", "Launch") and calls StartUp() once, before
// the first scene: multi-touch off, the UI records and the screens'
// controllers, then the plug-in, the managers, the resources, the tables,
// the player's progress, the level-over handler and the sales channel's
// table, each step needing what the ones before it made.
#include <string>
#include <string_view>

#include "game/core/rz_launch_app.h"
#include "game/data/vt_event.h"

namespace escape {

class Launch : public RZLaunchApp {
public:
    static constexpr const char* kAssemblyName = "EscapeGame";
    static constexpr const char* kClassName = "Launch";

    // The event tags of the HUD's start button.
    static constexpr std::string_view ShowStartBtn = LaunchEventTags::ShowStartBtn;
    static constexpr std::string_view HideStartBtn = LaunchEventTags::HideStartBtn;
    static constexpr std::string_view StartEvent = LaunchEventTags::StartEvent;

    // The launch key handed to the plug-in start-up: the run's setting
    // (VTPluginSDKUtil::LaunchKey), never written to the log.
    static const std::string& Key();

    // Makes the class known to the director under its two names (idempotent).
    static void Register();

    Launch() = default;
    void StartUp() override;

private:
    void _initUI();
    void _initVanta();
    void _initRes();
    void _initCfg();
    void _initChannel();
};

}  // namespace escape
