// The SDL2_mixer backend on SDL's dummy sound driver (no sound card needed),
// and the fallback when there is no sound device at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/headless_mixer.h"
#include "engine/audio/mixer.h"
#include "engine/backend/sdl/sound_device.h"
#include "engine/backend/sdl/sound_drivers.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "tests/support/temp_folder.h"

namespace escape {
namespace {

// A mono 16-bit WAV of silence.
std::filesystem::path WriteWav(const std::filesystem::path& file, int frames) {
    std::ofstream out(file, std::ios::binary);
    // These helpers write a number's raw bytes in the machine's own order. WAV numbers are
    // little-endian, so the header comes out right on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t rate = 22050, bytes = static_cast<uint32_t>(frames) * 2;
    out.write("RIFF", 4);
    // The RIFF size counts what follows the first 8 bytes: 36 bytes of header plus the samples.
    // For 1100 frames that is 36 + 2200 = 2236, in a file of 2244 bytes.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The fmt chunk: 16 bytes long, format 1 (PCM), 1 channel, frames a second, bytes a second,
    // bytes a frame, bits a sample. A reader goes by position, so neither the order nor the widths
    // may change.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
    return file;
}

class SoundDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because setenv may invalidate the pointer that getenv gave. An unset
        // variable is kept as an empty string, which TearDown takes as the sign to unset it again.
        previous_ = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
        // SDL reads this variable when audio is opened, so it has to be set before a test calls
        // OpenSoundDevice.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        clip_ = std::make_shared<AudioClip>();
        clip_->file = WriteWav(folder_ / "sound-test.wav", 1100);  // 50 ms
        clip_->length = 0.05f;
        clip_->lengthKnown = true;
    }
    // Runs after a failed ASSERT too, so a driver name set inside one test does not reach the
    // next.
    void TearDown() override {
        if (previous_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        }
    }
    escape::testing::TempFolder folder_{"escape-sound-device"};
    std::string previous_;
    std::shared_ptr<AudioClip> clip_;
};

// Follows one looping voice. Pausing makes IsPlaying false without ending the voice, so the same
// id can be resumed.
TEST_F(SoundDevice, VoicesPlayPauseAndStop) {
    std::string error;
    auto mixer = OpenSoundDevice(error);
    ASSERT_TRUE(mixer) << error;
    VoiceId loop = mixer->Start(*clip_, true, 0.5f);
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(mixer->IsPlaying(loop));
    mixer->SetPaused(loop, true);
    EXPECT_FALSE(mixer->IsPlaying(loop));
    mixer->SetPaused(loop, false);
    EXPECT_TRUE(mixer->IsPlaying(loop));
    mixer->SetVolume(loop, 2.0f);  // clamped, no harm
    mixer->Stop(loop);
    EXPECT_FALSE(mixer->IsPlaying(loop));
    mixer->Stop(loop);  // twice is harmless
    EXPECT_FALSE(mixer->IsPlaying(12345));
}

TEST_F(SoundDevice, AOneShotVoiceEndsAndAFinishedVoiceStaysEnded) {
    std::string error;
    auto mixer = OpenSoundDevice(error);
    ASSERT_TRUE(mixer) << error;
    VoiceId once = mixer->Start(*clip_, false, 1);
    VoiceId loop = mixer->Start(*clip_, true, 1);
    ASSERT_NE(once, 0u);
    // Wait (generously) for the 50 ms clip to run out.
    for (int i = 0; i < 300 && mixer->IsPlaying(once); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives up after 300 waits of 10 ms, about 3 seconds, so a voice that never
    // ends fails here instead of hanging the test.
    EXPECT_FALSE(mixer->IsPlaying(once));
    EXPECT_TRUE(mixer->IsPlaying(loop)) << "a looping voice goes on";
    // The ended voice's channel serves new voices; the old id stays ended.
    std::vector<VoiceId> more;
    // With the first loop still going, these make 41 looping voices at once. They loop so that
    // none runs out before it is checked.
    for (int i = 0; i < 40; ++i) more.push_back(mixer->Start(*clip_, true, 1));
    EXPECT_FALSE(mixer->IsPlaying(once));
    for (VoiceId v : more) {
        ASSERT_NE(v, 0u) << "channels are added when all are busy";
        EXPECT_TRUE(mixer->IsPlaying(v));
    }
    mixer->Stop(once);  // must not stop whoever plays on its old channel
    for (VoiceId v : more) EXPECT_TRUE(mixer->IsPlaying(v));
}

TEST_F(SoundDevice, AClipThatCannotBeDecodedDoesNotPlay) {
    std::string error;
    auto mixer = OpenSoundDevice(error);
    ASSERT_TRUE(mixer) << error;
    AudioClip broken;
    broken.file = std::filesystem::temp_directory_path() / "escape-no-such-sound.wav";
    LogCapture log;
    // Id 0 means that no voice was started, which is why the other tests check for it before using
    // an id.
    EXPECT_EQ(mixer->Start(broken, false, 1), 0u);
    EXPECT_TRUE(log.Contains("escape-no-such-sound.wav"));
}

// Replaces the dummy driver from SetUp by a name SDL does not know, so opening fails. The run must
// keep its headless mixer and log exactly one line. A second install on the same run, with a
// working driver, must then replace that mixer.
TEST_F(SoundDevice, WithoutADeviceTheRunKeepsTheHeadlessMixer) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    escape::RunContext ctx;
    LogCapture log;
    EXPECT_FALSE(InstallSoundDevice(ctx));
    EXPECT_TRUE(log.Contains("no sound device"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(dynamic_cast<HeadlessMixer*>(&ctx.Service<Mixer>().Backend()), nullptr);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(InstallSoundDevice(ctx));
    EXPECT_EQ(dynamic_cast<HeadlessMixer*>(&ctx.Service<Mixer>().Backend()), nullptr);
}

// The drivers tried on machines of several kinds, from SDL's full list.
struct DriverCase {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> files;
    std::string cards;  // the text of /proc/asound/cards
    std::vector<std::string> expected;
};

class SoundDrivers : public ::testing::TestWithParam<DriverCase> {};

TEST_P(SoundDrivers, OnlyThoseWithSomethingBehindThemAreTried) {
    const DriverCase& c = GetParam();
    SoundMachine machine;
    // Answers as getenv does, with null for a name that is not set. The pointer leads into the
    // case's own map, which outlives the call.
    machine.env = [&](const char* name) -> const char* {
        auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    machine.exists = [&](const std::string& path) { return c.files.count(path) > 0; };
    machine.readSmallFile = [&](const std::string& path) { return path == "/proc/asound/cards" ? c.cards : ""; };
    // The result must keep this order, as whole lists are compared. No case expects sndio, jack or
    // disk, and dummy is expected just where the user names it.
    const std::vector<std::string> offered{"pipewire", "pulseaudio", "alsa", "sndio", "jack", "disk", "dummy"};
    EXPECT_EQ(SoundDriversToTry(offered, machine), c.expected) << c.what;
}

const std::string kOneCard = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n";

// A server driver needs a sign of its server: a socket under XDG_RUNTIME_DIR, or PULSE_SERVER for
// pulseaudio. In the fifth case the directory is set but holds no socket, so the card leaves alsa
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundDrivers,
    ::testing::Values(
        DriverCase{"a server without a sound card", {}, {}, "--- no soundcards ---\n", {}},
        DriverCase{"no sound system at all", {}, {}, "", {}},
        DriverCase{"a desktop with a sound server and a card",
                   {{"XDG_RUNTIME_DIR", "/run/user/1000"}},
                   {"/run/user/1000/pulse/native", "/run/user/1000/pipewire-0"},
                   kOneCard,
                   {"pipewire", "pulseaudio", "alsa"}},
        DriverCase{"a remote sound server", {{"PULSE_SERVER", "tcp:host"}}, {}, "", {"pulseaudio"}},
        DriverCase{"a card and no server", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {}, kOneCard, {"alsa"}},
        DriverCase{"the user's own choice is the only one tried",
                   {{"SDL_AUDIODRIVER", "dummy"}},
                   {},
                   "--- no soundcards ---\n",
                   {"dummy"}}));

}  // namespace
}  // namespace escape
