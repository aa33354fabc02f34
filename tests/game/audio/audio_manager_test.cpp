/*
 * Checks which sounds an RZAudioManager starts, stops and cleans up, by counting the audio sources
 * on its root object and by asking the mixer backend. The fixture tests build a run over a
 * temporary folder, call the manager directly and then step frames, because a stopped or finished
 * source goes away in the manager's Update and not at the call. The AudioManagerRun tests build
 * their own runs: they cover how a manager comes into being, how the director drives its clean-up,
 * and how volumes reach it through services installed on the run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/headless_mixer.h"
#include "engine/core/run.h"
#include "game/audio/rz_audio_manager.h"
#include "game/audio/rz_audio_services.h"
#include "game/audio/rz_audio_source.h"
#include "game/core/rz_director.h"
#include "game/core/rz_run_services.h"
#include "tests/engine/audio/audio_test_files.h"
#include "tests/support/temp_folder.h"

using namespace escape;
using namespace escape::testing_audio;

namespace {

// A run with a few short clips in its resource store and an audio manager on
// a root object; Frame() steps the run and the manager's clean-up.
struct AudioFixture : ::testing::Test {
    // Members are initialised in this order, so dir can take its path from folder. They are
    // destroyed in reverse, so the folder outlives the run that reads from it.
    escape::testing::TempFolder folder{"escape-audio-manager"};
    std::filesystem::path dir = folder.Path();
    // Held by pointer because the run is made after SetUp has written the files, and TearDown must
    // be able to end it early. The raw pointers below refer into this run and are stale between a
    // TearDown and the next SetUp.
    std::unique_ptr<escape::RunContext> context;
    SceneObject* root = nullptr;
    RZAudioManager* manager = nullptr;
    std::shared_ptr<AudioClip> clip;

    void SetUp() override {
        RegisterGameAudioTypes();
        WriteFile(dir / "Resources/Sfx/click.wav", MakeWav(8000, 1, 16, 2000));  // 0.25 s
        WriteFile(dir / "Resources/Bgm/bgm.wav", MakeWav(8000, 1, 16, 80000));   // 10 s
        WriteFile(dir / "Resources/Bgm/other.wav", MakeWav(8000, 1, 16, 80000));
        // 4000 samples at 8000 per second last 0.5 s. Both files are called ding but lie in
        // different folders, which the shared-key rows of the case table need.
        WriteFile(dir / "Resources/A/ding.wav", MakeWav(8000, 1, 16, 4000));
        WriteFile(dir / "Resources/B/ding.wav", MakeWav(8000, 1, 16, 4000));
        RunOptions o;
        o.assetsDir = dir;
        o.dataDir = dir / "data";
        context = std::make_unique<escape::RunContext>(o);
        root = context->CreateObject("Root");
        // Without this mark a scene load would take the root and its sources away;
        // SourcesSurviveSceneChanges depends on it.
        context->Objects().DontDestroyOnLoad(root);
        manager = &RZAudioManager::Create(root);
        // Made by hand, with no file behind it. Its name is the key that FindLoopingSound looks
        // up, and its length decides when a one-shot ends.
        clip = std::make_shared<AudioClip>();
        clip->name = "whoosh";
        clip->length = 0.5f;
    }
    void TearDown() override { context.reset(); }
    // No director is installed in this fixture, so the manager's Update has to be called here. It
    // follows the step, so that it can see the voices which that step has ended.
    void Frame(double dt = 0.1) {
        context->Step(dt);
        manager->Update();
        context->Step(0);  // completes the destructions requested by the clean-up
    }
    std::vector<AudioSource*> Sources() const { return root->GetComponents<AudioSource>(); }
    int Playing() const {
        int n = 0;
        for (AudioSource* s : Sources()) n += s->isPlaying();
        return n;
    }
};

TEST_F(AudioFixture, LoopingAndOneShotCases) {
    using Step = std::function<void(RZAudioManager&, std::shared_ptr<AudioClip>&)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double seconds;  // game time let pass afterwards, with the clean-up each frame
        size_t sources;  // audio sources left on the root
        int playing;
    };
    auto loopClip = [](RZAudioManager& m, std::shared_ptr<AudioClip>& c) { m.PlaySound(c, true); };
    auto shotClip = [](RZAudioManager& m, std::shared_ptr<AudioClip>& c) { m.PlaySound(c, false); };
    auto stopClip = [](RZAudioManager& m, std::shared_ptr<AudioClip>& c) { m.StopSound(c); };
    // Returns a Step that copies its arguments, because the row runs it long after this helper has
    // returned. The pointer itself is copied, not the text, so pass string literals.
    auto path = [](const char* file, bool loop) {
        return Step([=](RZAudioManager& m, std::shared_ptr<AudioClip>&) { m.PlaySound(file, loop); });
    };
    auto stopPath = [](const char* file) {
        return Step([=](RZAudioManager& m, std::shared_ptr<AudioClip>&) { m.StopSound(file); });
    };
    auto volume = [](int v) { return Step([=](RZAudioManager& m, std::shared_ptr<AudioClip>&) { m.SetSoundVolume(v); }); };
    auto stopAll = Step([](RZAudioManager& m, std::shared_ptr<AudioClip>&) { m.StopAllSound(); });

    // The hand-made clip lasts 0.5 s, which fixes the times below: after 0.1 s two one-shots still
    // count as 2 and 2, after 0.7 s as 0 and 0. A looping row keeps its source however long it
    // waits, as the 0.25 s click does over 2 s.
    const Case cases[] = {
        {"a looping clip asked for twice plays once", {loopClip, loopClip}, 0.1, 1, 1},
        {"a stopped looping clip is gone after the next clean-up", {loopClip, stopClip}, 0.1, 0, 0},
        {"a looping sound plays on", {path("Sfx/click", true)}, 2.0, 1, 1},
        {"a one-shot is cleaned up after it ends", {shotClip, shotClip}, 0.7, 0, 0},
        {"one-shots play side by side", {shotClip, shotClip}, 0.1, 2, 2},
        {"one-shots cannot be stopped", {shotClip, stopClip}, 0.1, 1, 1},
        {"silent: a one-shot creates nothing", {volume(0), shotClip, path("Sfx/click", false)}, 0.0, 0, 0},
        {"silent: a looping sound still starts", {volume(0), loopClip}, 0.1, 1, 1},
        {"paths in other folders with one file name share a key", {path("A/ding", true), path("B/ding", true)}, 0.1, 1, 1},
        {"stopping by path", {path("A/ding", true), stopPath("B/ding")}, 0.1, 0, 0},
        {"stop all stops the looping sounds only", {loopClip, path("A/ding", true), path("Bgm/bgm", false), stopAll}, 0.1, 1, 1},
        {"empty paths and null clips do nothing",
         {path("", true), path("", false), stopPath(""),
          [](RZAudioManager& m, std::shared_ptr<AudioClip>&) {
              // A typed empty pointer selects the overload for clips, since PlaySound and
              // StopSound also accept a path.
              m.PlaySound(std::shared_ptr<AudioClip>(), true);
              m.StopSound(std::shared_ptr<AudioClip>());
          }},
         0.1, 0, 0},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp once, so this ends that run or the previous
        // row's. SetUp alone would build the new run while the old one still existed, because the
        // assignment releases the old one last.
        TearDown();
        SetUp();
        for (const Step& step : c.steps) step(*manager, clip);
        // The small margin keeps rounding in the repeated 0.1 from adding a frame. 0.7 gives seven
        // frames, t from 0 to about 0.6, and 0.0 gives none, so that row is checked without any
        // clean-up.
        for (double t = 0; t < c.seconds - 1e-9; t += 0.1) Frame();
        EXPECT_EQ(Sources().size(), c.sources) << c.name;
        EXPECT_EQ(Playing(), c.playing) << c.name;
        // The manager's own count must agree with the components on the root; a difference would
        // mean a forgotten source or an entry with no source behind it.
        EXPECT_EQ(manager->SoundCount(), c.sources) << c.name;
    }
}

TEST_F(AudioFixture, StoppedLoopIsDestroyedInTheNextUpdate) {
    manager->PlaySound(clip, true);
    // A Ref turns false when its component is destroyed, so it can still be asked after the
    // clean-up, where a raw pointer would dangle.
    Ref<AudioSource> source(Sources().at(0));
    manager->StopSound(clip);
    EXPECT_TRUE(source);  // the component stays until the clean-up
    // The name is free from the moment of the stop, although the component is still there.
    EXPECT_EQ(manager->FindLoopingSound("whoosh"), nullptr);
    Frame();
    EXPECT_FALSE(source);
}

TEST_F(AudioFixture, SoundVolumeReachesLoopingSoundsOnly) {
    manager->PlaySound(clip, false);  // a one-shot at full volume
    auto loopClip = std::make_shared<AudioClip>();
    loopClip->name = "hum";
    loopClip->length = 0.5f;
    manager->PlaySound(loopClip, true);
    manager->SetSoundVolume(60);
    const RZBaseAudio* hum = manager->FindLoopingSound("hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_FLOAT_EQ(hum->Volume(), 0.6f);
    // Starts at a value no source should have, so the check below also fails if no one-shot is
    // found.
    float oneShot = -1;
    for (AudioSource* s : Sources()) {
        if (!s->loop()) oneShot = s->volume();
    }
    EXPECT_FLOAT_EQ(oneShot, 1.0f);
}

TEST_F(AudioFixture, SilentLoopBecomesAudibleWhenTheVolumeIsRaised) {
    manager->SetSoundVolume(0);
    manager->PlaySound(clip, true);
    const RZBaseAudio* loop = manager->FindLoopingSound("whoosh");
    ASSERT_NE(loop, nullptr);
    EXPECT_FLOAT_EQ(loop->Volume(), 0.0f);
    manager->SetSoundVolume(60);
    EXPECT_FLOAT_EQ(loop->Volume(), 0.6f);
    // The cast is unchecked and relies on the run using the headless backend. Asking the mixer
    // shows that the raised volume got as far as the playing voice and not just to the manager's
    // object.
    auto& mixer = static_cast<HeadlessMixer&>(Mixer::Current().Backend());
    EXPECT_FLOAT_EQ(mixer.VolumeOf(1), 0.6f);
}

TEST_F(AudioFixture, MusicPlaysOnceAndReusesItsSource) {
    manager->SetMusicVolume(40);  // before any music: only stored
    EXPECT_EQ(manager->Music(), nullptr);
    manager->PlayMusic("Bgm/bgm");
    const RZBaseAudio* music = manager->Music();
    ASSERT_NE(music, nullptr);
    AudioSource* source = music->Source();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.4f);
    // One second into a ten-second file, so the music is still in its first pass when it is asked
    // for again.
    Frame(1.0);
    manager->PlayMusic("Bgm/bgm");  // the same music: not restarted (no new voice)
    auto& mixer = static_cast<HeadlessMixer&>(Mixer::Current().Backend());
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    EXPECT_FLOAT_EQ(mixer.VolumeOf(1), 0.4f);
    manager->PlayMusic("Bgm/other");
    // Changing the track swaps the clip inside the same audio object and source, so pointers taken
    // earlier stay valid.
    EXPECT_EQ(manager->Music(), music);
    EXPECT_EQ(music->Source(), source);
    EXPECT_EQ(source->clip()->name, "other");
    EXPECT_EQ(Sources().size(), 1u);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(source->isPlaying());  // the music is never cleaned up
    manager->SetMusicVolume(40);       // unchanged value: nothing
    manager->SetMusicVolume(70);
    EXPECT_FLOAT_EQ(music->Volume(), 0.7f);
}

TEST_F(AudioFixture, StopMusicStopsTheNamedMusicOnly) {
    manager->StopMusic("Bgm/bgm");  // no music yet
    manager->PlayMusic("Bgm/bgm");
    manager->StopMusic("Bgm/other");
    EXPECT_TRUE(manager->Music()->Source()->isPlaying());
    manager->StopMusic("");
    EXPECT_TRUE(manager->Music()->Source()->isPlaying());
    manager->StopMusic("Bgm/bgm");
    // Stopped music keeps its object and source, which is why Music() can still be followed here.
    EXPECT_FALSE(manager->Music()->Source()->isPlaying());
}

TEST_F(AudioFixture, StoppedMusicPlaysAgainFromTheSamePath) {
    manager->PlayMusic("Bgm/bgm");
    const RZBaseAudio* music = manager->Music();
    AudioSource* source = music->Source();
    manager->StopMusic("Bgm/bgm");
    ASSERT_FALSE(source->isPlaying());
    // Set while the music is stopped: the value has to be kept and be in force when the same
    // source plays again, 30 giving 0.3.
    manager->SetMusicVolume(30);
    manager->PlayMusic("Bgm/bgm");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(manager->Music(), music);
    EXPECT_EQ(Sources().size(), 1u);
    EXPECT_FLOAT_EQ(music->Volume(), 0.3f);
}

TEST_F(AudioFixture, LoopThatEndedWithoutAStopCanBePlayedAgain) {
    manager->PlaySound(clip, true);
    // The manager is not told, so it still holds the name. The clean-up has to drop it, or the
    // second PlaySound would be taken for a repeat of a running loop and start nothing.
    Sources().at(0)->Stop();  // the voice ended outside the manager (a lost device)
    Frame();
    EXPECT_EQ(Sources().size(), 0u);
    manager->PlaySound(clip, true);
    EXPECT_EQ(Playing(), 1);
}

TEST_F(AudioFixture, SourcesSurviveSceneChanges) {
    // WriteFile takes bytes, so the scene with an empty object list is spelled out character by
    // character.
    WriteFile(dir / "Scenes/Empty.json", std::vector<uint8_t>{'{', '"', 'o', 'b', 'j', 'e', 'c', 't', 's', '"', ':', '[', ']', '}'});
    manager->PlayMusic("Bgm/bgm");
    manager->PlaySound(clip, true);
    ASSERT_TRUE(context->Scenes().LoadScene("Empty"));
    Frame();
    EXPECT_EQ(Playing(), 2);
}

TEST_F(AudioFixture, AudioSourceComponentPlaysThroughTheManager) {
    SceneObject* button = context->CreateObject("Button");
    auto* looping = button->AddComponent<RZAudioSource>();
    looping->m_AudioClip = clip;
    looping->m_Loop = true;
    looping->Play();
    looping->Play();
    // Playing() looks at the manager's root and not at the button, so this also shows where the
    // component's sound is made. The second Play() adds nothing, as with a loop asked for twice.
    EXPECT_EQ(Playing(), 1);
    looping->Stop();
    Frame();
    EXPECT_EQ(Playing(), 0);

    auto* once = button->AddComponent<RZAudioSource>();
    once->m_AudioClip = clip;
    // One message starts the loop again and a one-shot beside it, hence two.
    EXPECT_TRUE(button->SendMessage("Play"));  // both components receive it
    EXPECT_EQ(Playing(), 2);
    once->Stop();  // a one-shot is not stopped
    // Both components share one clip, so the check asks for at least one voice and leaves open
    // whether the loop goes on.
    EXPECT_GE(Playing(), 1);
}

TEST(AudioManagerRun, FreshPerRunOnTheDirectorsHostOrItsOwnRoot) {
    RegisterGameAudioTypes();
    {
        // The braces end this run before the next begins, so the volume of 10 set here could reach
        // the second run only through state kept outside a run.
        escape::RunContext context;
        RZAudioManager& m = RZAudioManager::SP();
        ASSERT_NE(m.AudioRoot(), nullptr);
        EXPECT_EQ(m.AudioRoot()->Name(), "RZAudioRoot");
        EXPECT_EQ(m.AudioRoot()->Scene(), kPersistentScene);
        m.SetSoundVolume(10);
    }
    escape::RunContext context;
    // Find() looks without creating, so it has to be asked before the first SP() of this run.
    EXPECT_EQ(RZAudioManager::Find(), nullptr);
    EXPECT_EQ(RZAudioManager::SP().SoundVolume(), 100);
    EXPECT_EQ(RZAudioManager::SP().MusicVolume(), 100);
}

TEST(AudioManagerRun, DirectorCreatesItOnTheHostAndCleansUpEachFrame) {
    RZDirector::RegisterTypes();
    RegisterGameAudioTypes();
    struct Quiet : RZLaunchApp {
        void StartUp() override {}
    };
    RZLaunchRegistry::Register<Quiet>("AudioTest", "Quiet");
    escape::testing::TempAssets dir;
    dir.Write("Resources/RZEngineConfig.json", R"({"m_AssemblyName": "AudioTest", "m_LaunchClassName": "Quiet"})");
    dir.Write("Resources/RZUICanvas.json", R"({"root": {"name": "RZUICanvas"}})");
    {
        RunOptions o;
        o.assetsDir = dir.Root();
        o.dataDir = dir / "data";
        escape::RunContext context(o);
        // Must come before Start: the director looks for its audio service on the run while it
        // boots.
        InstallGameAudioServices(context);
        RZDirector::InstallStartupHook(context);
        context.Start("");
        RZAudioManager* m = RZAudioManager::Find();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->AudioRoot(), RZDirector::SP()->Root()->Owner());
        auto clip = std::make_shared<AudioClip>();
        clip->name = "pop";
        clip->length = 0.2f;
        m->PlaySound(clip, false);
        EXPECT_EQ(m->SoundCount(), 1u);
        // Twenty steps of 0.05 s make one second, well past the 0.2 s clip. Update is not called
        // here, so the count can fall only if the director calls it.
        for (int i = 0; i < 20; ++i) context.Step(0.05);
        EXPECT_EQ(m->SoundCount(), 0u);  // the director's frame ran the clean-up
        EXPECT_TRUE(m->AudioRoot()->GetComponents<AudioSource>().empty());
    }
}

// What the layers below the audio set: the volumes, on the run's manager
// (made as SP() makes it when the run has none yet), through one object
// that also serves the director.
TEST(AudioManagerRun, VolumesGivenToTheRunReachItsManager) {
    struct VolumeCase {
        const char* what;
        bool managerFirst;
        int music, sound;
    };
    const VolumeCase cases[] = {{"manager made by the first volume", false, 30, 0},
                                {"manager already there", true, 0, 75}};
    for (const VolumeCase& c : cases) {
        escape::RunContext context;
        EXPECT_EQ(RZRunServices::Find<IRZAudioVolumes>(context), nullptr) << c.what;
        InstallGameAudioServices(context);
        // Called for its side effect of creating the manager.
        if (c.managerFirst) RZAudioManager::SP();
        IRZAudioVolumes* volumes = RZRunServices::Find<IRZAudioVolumes>(context);
        ASSERT_NE(volumes, nullptr) << c.what;
        // A cast across from one interface to the other, which works only if a single object
        // implements both.
        EXPECT_EQ(dynamic_cast<IRZDirectorAudio*>(volumes), RZRunServices::Find<IRZDirectorAudio>(context)) << c.what;
        // Music and sound differ in each row, so a mix-up of the two would show.
        volumes->SetMusicVolume(c.music);
        volumes->SetSoundVolume(c.sound);
        // Find() again and not SP(), which would create the missing manager and hide the failure.
        ASSERT_NE(RZAudioManager::Find(), nullptr) << c.what;
        EXPECT_EQ(RZAudioManager::Find()->MusicVolume(), c.music) << c.what;
        EXPECT_EQ(RZAudioManager::Find()->SoundVolume(), c.sound) << c.what;
    }
}

}  // namespace
