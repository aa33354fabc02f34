#pragma once
// How every run of the game is readied before its first scene: every class
// that scenes may name, the UI and audio layers' parts, the JPEG writer, the
// desktop plug-in with its sales channel, the launch key, the director's
// start-up hook and the game's launch class. The executable boots this way,
// and so do the tests that compare a run in their own process with it.
//
//   RunContext run(options);
//   app::BootGame(run, {.channel = "review"});
//   run.Start("Opening");   // the director and the launch run first
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/core_fwd.h"

namespace escape::app {

struct GameBootSettings {
    std::string channel;                   // what the plug-in reports as the sales channel
    std::optional<std::string> launchKey;  // none: the built-in one
    std::optional<uint32_t> effectsSeed;   // the effects' random source; none: seeded afresh
    bool pluginThread = true;              // false: the plug-in answers on the main thread (a run to be forked)
};

// The effects' seed of headless runs (scripts, the solver's replays) when none is asked for: the same
// everywhere, so a path found or written once plays the same way again.
inline constexpr uint32_t kHeadlessEffectsSeed = 1;

void BootGame(RunContext& run, const GameBootSettings& settings = {});

}  // namespace escape::app
