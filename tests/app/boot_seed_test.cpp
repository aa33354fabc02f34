// Every headless boot seeds the effects' random source, so a scripted run or a
// solver replay sees the same level randomness as the run before it.
#include <gtest/gtest.h>

#include <vector>

#include "app/boot/game_boot.h"
#include "engine/core/run.h"
#include "game/effects/effects_random.h"

namespace {

std::vector<int> DrawsAfterBoot(escape::RuntimePlatform platform) {
    escape::RunOptions options;
    options.assetsDir = ESCAPE_ASSETS_DIR;
    options.platform = platform;
    escape::RunContext run(options);
    escape::app::BootGame(run);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(escape::EffectsRandomInt(0, 1000000));
    return draws;
}

TEST(BootSeed, HeadlessBootsDrawTheSameNumbers) {
    const std::vector<int> first = DrawsAfterBoot(escape::RuntimePlatform::Headless);
    escape::EffectsRandomInt(0, 10);  // whatever ran in between
    EXPECT_EQ(DrawsAfterBoot(escape::RuntimePlatform::Headless), first);
}

TEST(BootSeed, AWindowedBootLeavesTheSourceRunning) {
    escape::SetEffectsRandomSeed(escape::app::kHeadlessEffectsSeed);
    std::vector<int> seeded;
    for (int i = 0; i < 8; ++i) seeded.push_back(escape::EffectsRandomInt(0, 1000000));
    EXPECT_NE(DrawsAfterBoot(escape::RuntimePlatform::LinuxDesktop), seeded);
}

}  // namespace
