/*
 * Tests AudioSource playback against a HeadlessMixer, where time passes only as the run is
 * stepped. The fixture gives each test a fresh run and a source with a half-second clip that
 * starts only on an explicit Play. Tests then change the source, step frames and look at the
 * result from two sides: the source's own state and the voices the mixer still holds. The last
 * test reaches the component by type name and its methods through SendMessage.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/headless_mixer.h"
#include "engine/core/run.h"

using namespace escape;

namespace {

struct SourceFixture : ::testing::Test {
    escape::RunContext context;
    std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>();
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        RegisterAudioTypes();
        // No file is loaded, so the length and the flag saying it is known are filled in by hand.
        clip->name = "half";
        clip->length = 0.5f;
        clip->lengthKnown = true;
        object = context.CreateObject("Speaker");
        source = object->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
    }
    // The cast is unchecked, so it holds only while the current backend is a HeadlessMixer.
    HeadlessMixer& Headless() { return static_cast<HeadlessMixer&>(Mixer::Current().Backend()); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) context.Step(dt);
    }
};

TEST_F(SourceFixture, OneShotPlaysForTheClipsLengthOfGameTime) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(4);  // 0.4 s
    EXPECT_TRUE(source->isPlaying());
    Frames(1);  // 0.5 s
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, LoopingPlaysUntilStopped) {
    source->SetLoop(true);
    source->Play();
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Headless().VoiceCount(), 0u);
}

TEST_F(SourceFixture, PauseHoldsThePlayedTime) {
    source->Play();
    Frames(3);  // 0.3 played
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // These 10 frames last 1 second, twice the clip's length. If paused time counted, the source
    // would be finished after UnPause instead of having 0.2 s left.
    Frames(10);
    source->UnPause();
    Frames(1);  // 0.4 played
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, VolumeAndMuteReachThePlayingVoice) {
    source->SetVolume(0.6f);
    source->SetLoop(true);
    source->Play();
    // Relies on the mixer numbering its voices from 1, this being the first one started in the
    // test.
    VoiceId voice = 1;
    EXPECT_FLOAT_EQ(Headless().VolumeOf(voice), 0.6f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(Headless().VolumeOf(voice), 0.0f);
    source->SetMute(false);
    source->SetVolume(2.0f);  // clamped
    EXPECT_FLOAT_EQ(Headless().VolumeOf(voice), 1.0f);
}

TEST_F(SourceFixture, PlayOnAwakeStartsOnEnableAndDisableOrDestroyStops) {
    auto* second = context.CreateObject("Inactive");
    // The object is made inactive before the component is added, so the clip and looping can be
    // set before play on awake takes effect. That setting is left at its default, which the test
    // needs to be on.
    second->SetActive(false);
    auto* awake = second->AddComponent<AudioSource>();
    awake->SetClip(clip);
    awake->SetLoop(true);
    EXPECT_FALSE(awake->isPlaying());
    second->SetActive(true);
    EXPECT_TRUE(awake->isPlaying());
    second->SetActive(false);
    EXPECT_FALSE(awake->isPlaying());
    second->SetActive(true);
    EXPECT_TRUE(awake->isPlaying());
    context.Objects().Destroy(second);
    // The voice is counted after a step, so this does not require Destroy to silence it at once.
    context.Step();
    EXPECT_EQ(Headless().VoiceCount(), 0u);
}

TEST_F(SourceFixture, NoClipPlaysNothingAndAReplacedBackendForgetsOldVoices) {
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    // The source still holds a voice from the previous backend here. It must report that it is not
    // playing, and a later Play must start a voice on the new backend.
    Mixer::Current().SetBackend(std::make_unique<HeadlessMixer>());
    EXPECT_FALSE(source->isPlaying());
    source->Stop();  // must not reach the old backend
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSourceData, FieldsAndMethodsByName) {
    escape::RunContext context;
    RegisterAudioTypes();
    SceneObject* o = context.CreateObject("S");
    auto* c = o->AddComponent("AudioSource");
    ASSERT_NE(c, nullptr);
    auto* source = dynamic_cast<AudioSource*>(c);
    ASSERT_NE(source, nullptr);
    auto clip = std::make_shared<AudioClip>();
    clip->length = 1;
    source->SetClip(clip);
    EXPECT_TRUE(o->SendMessage("Play"));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(o->SendMessage("Stop"));
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
