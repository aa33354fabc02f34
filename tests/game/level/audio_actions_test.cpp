// Sounds of level machines. A "Radio" plays the looping clip "Sfx/loop"
// ("Sfx/ding" is a short one-shot) through its VTAudioCtrl; its machine's
// states are reached by global transitions.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"
#include "game/audio/rz_audio_manager.h"
#include "game/audio/vt_audio_ctrl.h"
#include "game/level/actions/vt_audio_actions.h"
#include "tests/game/level/level_fixture.h"

namespace leveltest {
namespace {

using escape::RZAudioManager;
using escape::VTAudioCtrl;

// Goes into every VTAudioPlay of the radio, the delay in seconds as delayTime. The cases fill it
// in field order, so {0.5f, true} is a delay of half a second with stopOnExit.
struct RadioConfig {
    float delay = 0;
    bool stopOnExit = false;
};

struct RadioWorld {
    LevelFixture level;
    escape::SceneObject* radio = nullptr;

    // Both clips are written before the level boots. Their lengths matter to the tests: "ding"
    // lasts 0.25 s and is over within half a second, while "loop" lasts 1 s and is looped.
    explicit RadioWorld(RadioConfig config) {
        level.WriteSound("loop", 1.0);
        level.WriteSound("ding", 0.25);
        // Captures by reference, which is fine because it is only called inside this constructor.
        auto play = [&](const char* clip, bool loop) {
            return Json{{"class", "VTAudioPlay"}, {"audioClip", clip}, {"isLoop", loop}, {"delayTime", config.delay},
                        {"stopOnExit", config.stopOnExit}};
        };
        // "Off" has no actions and serves as the place to leave to. "Twice" holds the same looping
        // action two times in one state, for the test that the clip still starts only once.
        Json machine = ObjectJson("Radio", {StateJson("Off"), StateJson("Playing", {play("Sfx/loop", true)}),
                                            StateJson("Twice", {play("Sfx/loop", true), play("Sfx/loop", true)}),
                                            StateJson("Shot", {play("Sfx/ding", false)}),
                                            StateJson("Stopping", {Json{{"class", "VTAudioStop"}, {"audioClip", "Sfx/loop"}}})});
        // The index 0 relies on ObjectJson putting the state machine first among the components.
        // As global transitions these work from whichever state the machine is in, so a case can
        // send its events in any order.
        machine["components"][0]["globalTransitions"] = Json::array(
            {Json{{"event", "PLAY"}, {"to", "Playing"}}, Json{{"event", "TWICE"}, {"to", "Twice"}},
             Json{{"event", "SHOT"}, {"to", "Shot"}}, Json{{"event", "STOP"}, {"to", "Stopping"}},
             Json{{"event", "LEAVE"}, {"to", "Off"}}});
        level.Boot({machine});
        radio = level.Find("Radio");
    }
    // Asks the sound manager and not the radio, so a loop started by another object counts too.
    // The manager knows the sound as "loop", while the actions name the clip by its path
    // "Sfx/loop".
    bool Looping() { return RZAudioManager::SP().FindLoopingSound("loop") != nullptr; }
    VTAudioCtrl* Ctrl() { return radio->GetComponent<VTAudioCtrl>(); }
};

using Step = std::function<void(RadioWorld&)>;
// Steps are built when the cases are listed and run later. The lambda copies only the pointer, so
// the event must be a string literal or something else that lives as long as the case.
Step Send(const char* event) {
    return [=](RadioWorld& w) { w.level.Machine("Radio")->SendEvent(event); };
}
// Time passes in frames of 0.05 s, fine enough to look just before and just after a delay of half
// a second.
Step Wait(double seconds) {
    return [=](RadioWorld& w) { w.level.Advance(seconds, 0.05); };
}
// One frame is run after the switch, so the check that follows sees the object's new state already
// processed.
Step SetActive(bool on) {
    return [=](RadioWorld& w) {
        w.radio->SetActive(on);
        w.level.Step();
    };
}
// Leaves the world unused because the sounds belong to the shared manager.
const Step StopAll = [](RadioWorld&) { RZAudioManager::SP().StopAllSound(); };

struct Moment {
    const char* what;
    Step step;
    bool looping;  // afterwards
};

struct RadioCase {
    const char* what;
    RadioConfig config;
    std::vector<Moment> moments;
};

class AudioActions : public ::testing::TestWithParam<RadioCase> {};

// All moments of a case play in one world, so each expectation builds on the steps before it and
// their order is part of the case. The text in the message names the moment that went wrong.
TEST_P(AudioActions, LoopsStartOnceAndStopAsTheirStatesAndObjectsSay) {
    const RadioCase& c = GetParam();
    RadioWorld world(c.config);
    for (const Moment& m : c.moments) {
        m.step(world);
        EXPECT_EQ(world.Looping(), m.looping) << c.what << ": " << m.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioActions,
    ::testing::Values(
        RadioCase{"stopOnExit: leaving the state stops the loop",
                  {0, true},
                  {{"play", Send("PLAY"), true}, {"leave", Send("LEAVE"), false}}},
        RadioCase{"without stopOnExit the loop plays on until a VTAudioStop",
                  {0, false},
                  {{"play", Send("PLAY"), true}, {"leave", Send("LEAVE"), true}, {"stop", Send("STOP"), false}}},
        RadioCase{"... or until its object is disabled",
                  {0, false},
                  {{"play", Send("PLAY"), true}, {"leave", Send("LEAVE"), true}, {"disable", SetActive(false), false}}},
        RadioCase{"... or until every sound is stopped",
                  {0, false},
                  {{"play", Send("PLAY"), true}, {"leave", Send("LEAVE"), true}, {"stop all", StopAll, false}}},
        RadioCase{"a loop stopped by VTAudioStop is not looped again by its controller until it is disabled",
                  {0, false},
                  {{"play", Send("PLAY"), true},
                   {"stop", Send("STOP"), false},
                   {"play again", Send("PLAY"), false},
                   {"disable", SetActive(false), false},
                   {"enable", SetActive(true), false},
                   {"play after re-enabling", Send("PLAY"), true}}},
        RadioCase{"0.00001 s counts as at once", {0.00001f, false}, {{"play", Send("PLAY"), true}}},
        RadioCase{"a delay of half a second",
                  {0.5f, false},
                  {{"play", Send("PLAY"), false}, {"0.45 s later", Wait(0.45), false}, {"0.55 s later", Wait(0.1), true}}},
        RadioCase{"disabling the object before the delay ends cancels the sound",
                  {0.5f, false},
                  {{"play", Send("PLAY"), false},
                   {"disable", SetActive(false), false},
                   {"a second later", Wait(1), false},
                   {"enable", SetActive(true), false},
                   {"a second after that", Wait(1), false}}},
        RadioCase{"leaving before a delayed loop started: the stop finds nothing and the loop starts later",
                  {0.5f, true},
                  {{"play", Send("PLAY"), false}, {"leave", Send("LEAVE"), false}, {"after the delay", Wait(0.55), true}}}));

// Checked on both sides: the manager holds one sound and the controller lists one loop. Either
// count could be wrong without the other.
TEST(VTAudioPlay, TwoActionsWithOneLoopingClipStartItOnce) {
    RadioWorld world({});
    world.level.Machine("Radio")->SendEvent("TWICE");
    EXPECT_EQ(RZAudioManager::SP().SoundCount(), 1u);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(world.Ctrl(), nullptr);
    EXPECT_EQ(world.Ctrl()->m_loops.size(), 1u);
    EXPECT_EQ(world.radio->GetComponents<VTAudioCtrl>().size(), 1u);  // found again, not added twice
}

// The second SHOT arrives while the machine is already in "Shot". The global transition enters the
// state again, so the action runs a second time and two sounds overlap.
TEST(VTAudioPlay, OneShotsPlayToTheirEndOutsideTheControllersList) {
    RadioWorld world({});
    world.level.Machine("Radio")->SendEvent("SHOT");
    world.level.Machine("Radio")->SendEvent("SHOT");
    EXPECT_EQ(RZAudioManager::SP().SoundCount(), 2u);
    EXPECT_TRUE(world.Ctrl()->m_loops.empty());
    // Twice the 0.25 s of "ding", so both have ended and been removed from the manager.
    world.level.Advance(0.5, 0.05);
    EXPECT_EQ(RZAudioManager::SP().SoundCount(), 0u);
}

// Calls the controller's methods by name through the class registry, the way calls written in data
// reach them. The controller sits on an object of its own and the radio gets no event, so the
// sounds counted here are the speaker's alone.
TEST(VTAudioCtrl, DataCallsPlayAndStopClipsByPath) {
    RadioWorld world({});
    escape::SceneObject* box = world.level.Run().CreateObject("Speaker");
    auto* ctrl = box->AddComponent<VTAudioCtrl>();
    const auto& registry = escape::ClassRegistry::Global();
    // Holds the one argument, the clip's path, and is used for both the start and the stop so that
    // they name the same loop.
    std::vector<escape::Value> loop = {std::string("Sfx/loop")};
    EXPECT_TRUE(registry.Invoke(*ctrl, "PlayLoopSound", loop));
    EXPECT_TRUE(world.Looping());
    EXPECT_EQ(ctrl->m_loops.size(), 1u);
    EXPECT_TRUE(registry.Invoke(*ctrl, "StopLoopSound", loop));
    EXPECT_FALSE(world.Looping());
    EXPECT_TRUE(ctrl->m_loops.empty());
    EXPECT_TRUE(registry.Invoke(*ctrl, "PlaySound", std::vector<escape::Value>{std::string("Sfx/ding")}));
    // The two are the stopped loop and the new "ding". Stopping takes the loop out of m_loops at
    // once, but the manager's count drops only after a frame.
    EXPECT_EQ(RZAudioManager::SP().SoundCount(), 2u);  // the stopped loop is cleaned up in the next frame
    world.level.Step();
    EXPECT_EQ(RZAudioManager::SP().SoundCount(), 1u);
}

}  // namespace
}  // namespace leveltest
