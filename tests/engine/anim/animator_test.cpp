/*
 * Checks how animation clips are parsed, sampled and played on scene objects, and how particle
 * bursts live and die. Most tests build a scene document as JSON, load it into a fresh run and
 * step that run by quarter seconds, which puts a one-second clip at round positions after each
 * frame. Clip events call methods by name through the class registry and are collected in a list,
 * so their order can be compared. A run must exist before a document is loaded into it, and the
 * types must be registered before a document names them. Some tests disable the animator and
 * update it by hand to control the exact time step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/register_anim_types.h"
#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using namespace escape;
using nlohmann::json;

namespace {

// Receives animation events by name.
struct EventSink : Component {
    std::vector<std::string> calls;
    void Done() { calls.push_back("Done"); }
    // The argument goes into the same list as the call, so one comparison covers the order of the
    // events and the string they carried.
    void Said(std::string s) { calls.push_back("Said:" + s); }
};

// Fills the process-wide registry and is called anew by many tests, so registering the same name
// again has to stay harmless. Documents must use the registered name "AnimEventSink", not the name
// of the struct.
void RegisterTypes() {
    RegisterAnimTypes();
    ClassRegistry::Global()
        .Register<EventSink>("AnimEventSink")
        .Method("Done", &EventSink::Done)
        .Method("Said", &EventSink::Said);
}

// A 1 s clip moving x from 0 to 4, with events at 0.5 ("Said") and 1.0 ("Done").
json MoveClip() {
    // With keys at both ends of the second, x is four times the clip time: 0.25 s gives 1, 0.5 s
    // gives 2. The expected positions throughout the tests follow from this.
    return {{"length", 1.0},
            {"tracks", {{{"property", "position"}, {"keys", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {4, 0, 0}}}}}}}},
            {"events", {{{"time", 0.5}, {"function", "Said"}, {"string", "half"}}, {{"time", 1.0}, {"function", "Done"}}}}};
}

// Loads an object "Door" with an animator of the given layers and an event sink.
SceneObject* LoadAnimated(json layers) {
    // Needs a living run, because the object is put into its active scene. A document that does
    // not load is reported as a failure and gives null.
    RegisterTypes();
    json doc = {{"objects",
                 {{{"name", "Door"},
                   {"children", {{{"name", "Lid"}}}},
                   {"components", {{{"class", "Animator"}, {"layers", layers}}, {{"class", "AnimEventSink"}}}}}}}};
    LoadResult result = LoadSceneDocument(doc, "anim.json", RunContext::Current().Scenes().Active().handle);
    EXPECT_TRUE(result.ok) << result.error;
    return result.ok ? result.roots[0] : nullptr;
}

RunOptions QuarterSecondFrames() {
    RunOptions o;
    // A quarter is exact in binary, so four frames add up to 1 s with no rounding and the event at
    // the clip's very end is reached on the fourth.
    o.fixedStep = 0.25;
    return o;
}

// One layer with a single state. Tests that never call Play rely on this state starting by itself.
json OneState(bool loop) {
    return json::array({{{"name", "Base"}, {"states", {{{"name", "Open"}, {"clip", MoveClip()}, {"loop", loop}}}}}});
}

}  // namespace

struct LoopCase {
    bool loop;
    std::vector<float> x;              // position x after each 0.25 s frame
    std::vector<std::string> calls;    // events after all frames
};

class AnimatorLoop : public ::testing::TestWithParam<LoopCase> {};

// The position is compared after each frame, the events once at the end, so a wrong order or a
// repeated event shows in the list.
TEST_P(AnimatorLoop, PlaysOnceOrAgainAndFiresItsEvents) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* door = LoadAnimated(OneState(GetParam().loop));
    ASSERT_NE(door, nullptr);
    auto* animator = door->GetComponent<Animator>();
    for (size_t i = 0; i < GetParam().x.size(); ++i) {
        context.Step();
        EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, GetParam().x[i]) << "frame " << i;
    }
    EXPECT_EQ(door->GetComponent<EventSink>()->calls, GetParam().calls);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).loop, GetParam().loop);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

// Played once, the clip stays at 4 and does not fire "Done" again. Looping, the fourth frame lands
// exactly on the end and still shows 4, not the 0 of a new round; the fifth is a quarter into the
// next round and shows 1. Eight frames are two rounds, hence two of each event.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorLoop,
    ::testing::Values(LoopCase{false, {1, 2, 3, 4, 4, 4}, {"Said:half", "Done"}},
                      LoopCase{true, {1, 2, 3, 4, 1, 2, 3, 4}, {"Said:half", "Done", "Said:half", "Done"}}));

TEST(Animator, PlayFromANormalisedTimeAndZeroTimeEvaluationAppliesThePoseWithoutEvents) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* door = LoadAnimated(OneState(false));
    auto* animator = door->GetComponent<Animator>();
    // Disabled, so that frames of the run leave it alone and the direct calls to Update are all
    // that moves it.
    animator->SetEnabled(false);
    ASSERT_TRUE(animator->Play("Open", 0, 0.75f));
    // A step of zero applies the pose at the current time without advancing: 0.75 of the clip puts
    // x at 3.
    animator->Update(0);
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 3);
    ASSERT_TRUE(animator->Play("Open", 0, 1));  // the last frame, with its end event not fired
    animator->Update(0);
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 4);
    for (int i = 0; i < 4; ++i) context.Step();  // disabled: no advancing
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 4);
    // Jumping past "Said" and landing on "Done" fires neither; a start time is a place to begin
    // from, not time that was played.
    EXPECT_TRUE(door->GetComponent<EventSink>()->calls.empty());
}

TEST(Animator, DefaultTimeStartsTheStateFromItsBeginning) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* door = LoadAnimated(OneState(false));
    auto* animator = door->GetComponent<Animator>();
    context.Step();
    context.Step();
    ASSERT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 2);
    animator->Play("Open", -1, Animator::kDefaultTime);  // layer -1: the layer that has it
    // One frame after the restart x is 1. Had Play left the running state as it was, it would be
    // 3.
    context.Step();
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 1);
}

TEST(Animator, SpeedScalesTheAdvance) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* door = LoadAnimated(OneState(false));
    auto* animator = door->GetComponent<Animator>();
    // At double speed a quarter-second frame covers half a second of the clip, so x is 2 after one
    // frame. Speed 0 then holds the pose where it is.
    animator->SetSpeed(2);
    context.Step();
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 2);
    animator->SetSpeed(0);
    context.Step();
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 2);
}

TEST(Animator, UnknownStateChangesNothing) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* door = LoadAnimated(OneState(false));
    auto* animator = door->GetComponent<Animator>();
    context.Step();
    EXPECT_FALSE(animator->Play("Nope"));
    // The state exists but there is only layer 0. Both refusals return false and leave the current
    // state playing.
    EXPECT_FALSE(animator->Play("Open", 3));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

TEST(Animator, LaterLayersAnimateOverLayerZeroAndChildrenByPath) {
    escape::RunContext context(QuarterSecondFrames());
    // The first track has a path and drives the child "Lid"; the second has none and drives the
    // animated object itself. The scale is given with two numbers, and z is then 1, as the check
    // after the first frame expects.
    json lidClip = {{"length", 1.0},
                    {"tracks",
                     {{{"path", "Lid"}, {"property", "active"}, {"keys", {{{"time", 0}, {"value", true}}, {{"time", 0.5}, {"value", false}}}}},
                      {{"property", "scale"}, {"keys", {{{"time", 0}, {"value", {2, 2}}}}}}}}};
    json layers = OneState(false);
    layers.push_back({{"name", "Extra"}, {"states", {{{"name", "Lid"}, {"clip", lidClip}}}}});
    SceneObject* door = LoadAnimated(layers);
    SceneObject* lid = door->FindChild("Lid");
    context.Step();
    // At 0.25 s the first key still holds: a true or false value is not blended but changes when
    // the next key's time is reached.
    EXPECT_TRUE(lid->ActiveSelf());
    EXPECT_EQ(door->GetTransform()->LocalScale(), Vec3(2, 2, 1));
    context.Step();
    EXPECT_FALSE(lid->ActiveSelf());  // held from the key at 0.5
    // The base layer has kept moving the door meanwhile, as both layers advance with each frame.
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 2);
}

TEST(Animator, EventHandlerThatReplaysStopsTheRestOfTheOldPass) {
    escape::RunContext context(QuarterSecondFrames());
    struct Replayer : Component {
        int replays = 0;
        void Said(std::string) {
            // Restarts the clip on the first call and not on later ones, so a second "Said" would
            // be counted without starting the clip over once more.
            if (replays++ == 0) GetComponent<Animator>()->Play("Open", 0, 0);
        }
    };
    RegisterTypes();
    ClassRegistry::Global().Register<Replayer>("AnimReplayer").Method("Said", &Replayer::Said);
    SceneObject* door = LoadAnimated(OneState(false));
    // The sink and this component both have a method "Said" and both receive the event, so the
    // sink records it even though the clip is restarted.
    auto* replayer = door->AddComponent<Replayer>();
    auto* sink = door->GetComponent<EventSink>();
    // One long frame passes both events; the replay at "Said" cancels "Done" of that pass.
    context.Step(1.0);
    // A count of 1 also shows that the restarted clip did not reach "Said" a second time within
    // the same long frame.
    EXPECT_EQ(replayer->replays, 1);
    EXPECT_EQ(sink->calls, std::vector<std::string>{"Said:half"});
}

// A clip that must not load. It is either the clip's own JSON or a string, which is taken as the
// path of a clip to load. The fragment is the part of the error that names the place or the
// reason.
struct BadClip {
    const char* name;
    json clip;
    const char* fragment;
};

class AnimatorBadData : public ::testing::TestWithParam<BadClip> {};

// The clip is refused while the document loads, so a bad one fails the whole document and no frame
// is needed to notice it.
TEST_P(AnimatorBadData, IsRefusedWithThePlace) {
    escape::RunContext context;
    RegisterTypes();
    json doc = {{"objects",
                 {{{"name", "Door"},
                   {"components",
                    {{{"class", "Animator"}, {"layers", {{{"name", "Base"}, {"states", {{{"name", "S"}, {"clip", GetParam().clip}}}}}}}}}}}}}};
    LoadResult result = LoadSceneDocument(doc, "anim.json", context.Scenes().Active().handle);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(GetParam().fragment), std::string::npos) << result.error;
}

// A float ends near 3.4e38, while 1e300, -1e39 and 1e40 are ordinary doubles: the JSON reads them
// without complaint, and the clip parser has to do the refusing. Places count from 0, so
// "tracks[0].keys[0]" is the first key of the first track.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBadData,
    ::testing::Values(
        BadClip{"UnknownProperty", {{"tracks", {{{"property", "wobble"}, {"keys", json::array()}}}}}, "unknown property \"wobble\""},
        BadClip{"ShortVector", {{"tracks", {{{"property", "position"}, {"keys", {{{"time", 0}, {"value", {1}}}}}}}}},
                "tracks[0].keys[0]: the key's value needs 2 to 3 numbers"},
        BadClip{"EventWithoutFunction", {{"events", {{{"time", 0}}}}}, "events[0]: an event needs"},
        BadClip{"MissingClipFile", "Anims/NoSuchClip", "the clip \"Anims/NoSuchClip\" could not be loaded"},
        BadClip{"UnsafeClipPath", "../outside", "could not be loaded"},
        // Numbers a float cannot hold are refused rather than narrowed.
        BadClip{"KeyTimeBeyondFloat", {{"tracks", {{{"property", "rotation"}, {"keys", {{{"time", 1e300}, {"value", 0}}}}}}}},
                "tracks[0].keys[0]: time: a number beyond the float range"},
        BadClip{"RotationBeyondFloat", {{"tracks", {{{"property", "rotation"}, {"keys", {{{"time", 0}, {"value", -1e39}}}}}}}},
                "tracks[0].keys[0]: value: a number beyond the float range"},
        BadClip{"VectorBeyondFloat", {{"tracks", {{{"property", "scale"}, {"keys", {{{"time", 0}, {"value", {1, 1e40}}}}}}}}},
                "tracks[0].keys[0]: value: a number beyond the float range"},
        BadClip{"EventTimeBeyondFloat", {{"events", {{{"time", 1e300}, {"function", "Done"}}}}}, "events[0]: a number beyond"},
        BadClip{"EventArgumentBeyondFloat", {{"events", {{{"time", 0}, {"function", "Said"}, {"float", 1e300}}}}},
                "events[0]: a number beyond"},
        BadClip{"LengthBeyondFloat", {{"length", 1e300}}, "length: expected a number of seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Animator, LoopFarShorterThanAFrameFiresABoundedNumberOfEventsPerStep) {
    escape::RunContext context(QuarterSecondFrames());
    // A quarter-second frame holds 2.5e11 rounds of this clip; firing the event for each of them
    // would keep a single step busy without end in sight.
    json clip = {{"length", 1e-12}, {"events", {{{"time", 0}, {"function", "Done"}}}}};
    SceneObject* door = LoadAnimated(json::array({{{"name", "Base"}, {"states", {{{"name", "Tick"}, {"clip", clip}, {"loop", true}}}}}}));
    ASSERT_NE(door, nullptr);
    context.Step();
    context.Step();
    const auto& calls = door->GetComponent<EventSink>()->calls;
    EXPECT_FALSE(calls.empty());
    // The bound allows 64 calls for each of the two steps and one more.
    EXPECT_LE(calls.size(), 2u * 64u + 1u);
}

// A time step that is not a finite, non-negative number does not move the
// play head: it would stay NaN for good and the key lookup would read past
// the keys.
struct BadStep {
    const char* name;
    float deltaTime;
};

// Each bad step is tried with a clip that plays once and with one that loops, eight cases in all,
// since the two treat the end of the clip differently.
class AnimatorBadStep : public ::testing::TestWithParam<std::tuple<BadStep, bool>> {};

TEST_P(AnimatorBadStep, LeavesThePlayHeadWhereItWas) {
    const auto& [step, loop] = GetParam();
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* door = LoadAnimated(OneState(loop));
    ASSERT_NE(door, nullptr);
    auto* animator = door->GetComponent<Animator>();
    animator->SetEnabled(false);  // stepped by hand
    ASSERT_TRUE(animator->Play("Open", 0, 0));
    // A good step first, to x = 1, so that both a reset to the start and a jump ahead would show
    // after the bad one. The event at 0.5 is still to come.
    animator->Update(0.25f);
    animator->Update(step.deltaTime);
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_TRUE(door->GetComponent<EventSink>()->calls.empty());
    animator->Update(0.25f);  // and carries on from there
    EXPECT_FLOAT_EQ(door->GetTransform()->LocalPosition().x, 2);
    // "Said" fires once, on the good step that reaches 0.5 s: the bad step neither fired it early
    // nor used it up.
    EXPECT_EQ(door->GetComponent<EventSink>()->calls, std::vector<std::string>{"Said:half"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBadStep,
    ::testing::Combine(::testing::Values(BadStep{"NaN", std::numeric_limits<float>::quiet_NaN()},
                                         BadStep{"Infinite", std::numeric_limits<float>::infinity()},
                                         BadStep{"NegativeInfinite", -std::numeric_limits<float>::infinity()},
                                         BadStep{"Negative", -0.25f}),
                       ::testing::Bool()),
    [](const auto& info) {
        // Joins both parameters into one name, such as "NaNLooping", so all eight are distinct.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Looping" : "Once");
    });

// Steps given to the run reach animators finite: a step beyond the float range
// plays a looping clip on instead of turning its play head into NaN.
TEST(Animator, RunStepBeyondTheFloatRangeKeepsALoopingClipOnItsKeys) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* door = LoadAnimated(OneState(true));
    ASSERT_NE(door, nullptr);
    auto* animator = door->GetComponent<Animator>();
    context.Step();
    // The number fits the double that Step takes but not the float an animator is updated with, so
    // it has to be brought into range on the way.
    context.Step(1e300);
    context.Step(std::numeric_limits<double>::quiet_NaN());
    const float x = door->GetTransform()->LocalPosition().x;
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 4);
    EXPECT_TRUE(std::isfinite(animator->GetCurrentAnimatorStateInfo(0).normalizedTime));
    // Where the odd steps leave the play head is not fixed here, so the last check measures how
    // far one normal frame moves it and not where it stands.
    const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    context.Step();
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime - before, 0.25f, 1e-3f);
}

struct SampleCase {
    const char* name;
    float t;
    float lerped;  // the value of a number track
    float held;    // the value of a track that holds each key (active, sprite)
};

class TrackSample : public ::testing::TestWithParam<SampleCase> {};

// Keys at 1 (x = 2) and 3 (x = 6); times outside them hold the nearest end,
// and a time that is no number reads as the first key.
TEST_P(TrackSample, StaysOnTheKeys) {
    // Built from a list, the keys fill their storage exactly, so a read past
    // the last one is caught by the address checker.
    AnimTrack track{.path = "", .property = AnimProperty::LocalPosition, .components = 3,
                    .keys = {AnimKey{.time = 1, .v = {2, 0, 0, 0}}, AnimKey{.time = 3, .v = {6, 0, 0, 0}}}};
    // Position is blended: at time 2, halfway from 1 to 3, the value is 2 + 0.5 * 4 = 4.
    EXPECT_FLOAT_EQ(SampleTrack(track, GetParam().t).v[0], GetParam().lerped);
    // The same keys now belong to a track that holds its values, so time 2 gives the first key's 2
    // and nothing in between.
    track.property = AnimProperty::Active;
    EXPECT_FLOAT_EQ(SampleTrack(track, GetParam().t).v[0], GetParam().held);
}

// At exactly 3 the held value is already 6: a key counts from its own time on, not after it.
INSTANTIATE_TEST_SUITE_P(Cases, TrackSample,
                         ::testing::Values(SampleCase{"Between", 2, 4, 2}, SampleCase{"AtTheFirst", 1, 2, 2},
                                           SampleCase{"AtTheLast", 3, 6, 6}, SampleCase{"Before", -5, 2, 2},
                                           SampleCase{"After", 50, 6, 6},
                                           SampleCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 2, 2},
                                           SampleCase{"Infinite", std::numeric_limits<float>::infinity(), 6, 6},
                                           SampleCase{"NegativeInfinite", -std::numeric_limits<float>::infinity(), 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystem, BurstMovesFadesAndDies) {
    escape::RunContext context(QuarterSecondFrames());
    RegisterTypes();
    SceneObject* fx = context.CreateObject("ClickEffect");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->burstCount = 5;
    ps->lifetime = 1;
    // Without drag the particles keep their starting speed, which the distance check below depends
    // on.
    ps->drag = 0;
    EXPECT_TRUE(ps->IsStopped());
    ps->Play();
    // The whole burst is there as soon as Play returns, before any frame has run. Each particle is
    // a child object of the effect.
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_EQ(fx->GetTransform()->ChildCount(), 5u);
    EXPECT_FALSE(ps->IsStopped());
    context.Step();
    context.Step();
    Transform* first = fx->GetTransform()->GetChild(0);
    auto* renderer = first->Owner()->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Two frames are half of the one-second lifetime, and opacity falls evenly with age, from 1 to
    // 0.5.
    EXPECT_NEAR(renderer->color.a, 0.5f, 1e-4f);
    // Speeds from 1 to 3 over half a second give distances from 0.5 to 1.5; the tolerance of 0.6
    // around 1 takes in the whole range.
    EXPECT_NEAR(first->LocalPosition().xy().Length(), 2 * 0.5f, 0.6f);  // start speed 2 +/- 50 %, half a second
    EXPECT_GT(first->LocalPosition().xy().Length(), 0.2f);
    context.Step();
    context.Step();
    context.Step();
    // Five frames make 1.25 s, past the lifetime of 1 s. The system stops by itself once the
    // particles are gone, and their objects go with them.
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(fx->GetTransform()->ChildCount(), 0u);
    ps->Play();  // a stopped system can play again
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST(ParticleSystem, UnderACanvasParticlesAreUiImagesThatCatchNoTouches) {
    escape::RunContext context(QuarterSecondFrames());
    RegisterTypes();
    SceneObject* canvas = context.CreateObject("Canvas", true);
    canvas->AddComponent<Canvas>();
    SceneObject* fx = context.CreateObject("ClickEffect", true);
    // The effect is put under the canvas before Play, since the particles are made during Play and
    // take the form that suits their surroundings then.
    fx->SetParent(canvas, false);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->burstCount = 3;
    ps->Play();
    ASSERT_EQ(fx->GetTransform()->ChildCount(), 3u);
    SceneObject* particle = fx->GetTransform()->GetChild(0)->Owner();
    auto* image = particle->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    // An image that took part in touch tests would catch touches meant for whatever lies beneath
    // the effect.
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(particle->GetComponent<SpriteRenderer>(), nullptr);
}

TEST(Animator, ColourAndSpriteKeysReachUiGraphics) {
    escape::RunContext context(QuarterSecondFrames());
    RegisterTypes();
    SceneObject* o = context.CreateObject("Icon", true);
    auto* image = o->AddComponent<Image>();
    auto* animator = o->AddComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>();
    std::string error;
    ASSERT_TRUE(ParseAnimationClip(
        {{"length", 1}, {"tracks", {{{"property", "color"}, {"keys", {{{"time", 0}, {"value", {1, 0, 0}}}, {{"time", 1}, {"value", {1, 0, 0, 0}}}}}}}}},
        nullptr, *clip, error))
        << error;
    // The layer is added straight to the component, with no scene document. The next frame picks
    // it up and starts its state without a call to Play.
    animator->layers.push_back({"Base", "", {{"Fade", clip, false, 1}}});
    context.Step();
    EXPECT_FLOAT_EQ(image->color.r, 1);
    EXPECT_FLOAT_EQ(image->color.g, 0);
    // The first colour has three numbers and so counts as opaque; the second has alpha 0. A
    // quarter of the way between them alpha is 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(image->color.a, 0.75f);
}
