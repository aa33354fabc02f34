#include "app/boot/game_boot.h"

#include <memory>

#include "app/boot/jpeg_writer.h"
#include "app/types/all_types.h"
#include "engine/core/run.h"
#include "engine/platform/desktop_plugin.h"
#include "game/ads/vt_plugin_sdk_util.h"
#include "game/audio/rz_audio_services.h"
#include "game/core/rz_director.h"
#include "game/effects/effects_random.h"
#include "game/launch/launch.h"
#include "game/ui/rz_director_ui.h"

namespace escape::app {

void BootGame(RunContext& run, const GameBootSettings& settings) {
    // A headless run (a script, the solver's replays) draws the same effects
    // and level randomness every time it is booted, so it can be repeated.
    if (run.Options().platform == RuntimePlatform::Headless) SetEffectsRandomSeed(kHeadlessEffectsSeed);
    RegisterAllTypes();
    InstallGameUiServices(run);
    InstallGameAudioServices(run);
    InstallJpegWriter(run);

    run.App().channel = settings.channel;
    if (settings.launchKey) VTPluginSDKUtil::SetLaunchKey(*settings.launchKey);
    // Spawners and droppers draw from it; a seeded run plays the same way every time.
    if (settings.effectsSeed) SetEffectsRandomSeed(*settings.effectsSeed);
    DesktopPluginOptions plugin;
    plugin.channel = settings.channel;
    plugin.workerThread = settings.pluginThread;
    JavaBridge::Install(std::make_shared<DesktopPlugin>(plugin));

    Launch::Register();
    RZDirector::InstallStartupHook(run);
}

}  // namespace escape::app
