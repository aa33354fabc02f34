// The run context: fresh state per run, stored preferences, application
// information, services, frame hooks, and classes made by name.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "tests/support/temp_folder.h"

namespace {

using escape::SceneObject;
using escape::testing::TempAssets;

// Checks what belongs to one run and what outlasts it. Most tests build a RunContext from options,
// move it on with Step, and look at one of its parts: preferences, application data, services,
// clocks, frame hooks or objects. Where two runs are compared, an inner block ends the first
// before the second is made. The later tests turn to the class registry, which is shared by the
// whole process, and to finding objects by name, path and tag.
TEST(Runs, EachRunStartsWithItsOwnEmptyDataFolder) {
    std::filesystem::path firstFolder;
    {
        escape::RunContext run;
        firstFolder = run.App().persistentDataPath;
        ASSERT_TRUE(std::filesystem::is_directory(firstFolder));
        run.Prefs().SetInt("coins", 7);
        // Preferences reach the disk with the frame, so without this Step the file need not exist
        // yet.
        run.Step();
        EXPECT_TRUE(std::filesystem::exists(run.Prefs().File()));
    }
    // With no data folder given, the run makes one of its own and removes it when it ends. Only
    // the copied path is left to check.
    EXPECT_FALSE(std::filesystem::exists(firstFolder));
    escape::RunContext run;
    EXPECT_NE(run.App().persistentDataPath, firstFolder);
    EXPECT_FALSE(run.Prefs().HasKey("coins"));
}

TEST(Runs, PreferencesAreWrittenWholeAndReadBackByTheNextRun) {
    TempAssets folder;
    escape::RunOptions options;
    // A folder named in the options is kept when the run ends, unlike the run's own, and that lets
    // the second run read what the first wrote.
    options.dataDir = folder.Root() / "data";
    {
        escape::RunContext run(options);
        run.Prefs().SetInt("level", 4);
        run.Prefs().SetFloat("volume", 1.0f);
        run.Prefs().SetString("name", "Ann \"the\" player");
        run.Step();  // written at the end of the frame
        std::ifstream in(run.Prefs().File());
        auto j = nlohmann::json::parse(in);
        EXPECT_EQ(j["level"], 4);
        // No temporary file may be left beside the preferences once the write is done.
        EXPECT_FALSE(std::filesystem::exists(run.Prefs().File().string() + ".tmp"));
    }
    escape::RunContext run(options);
    EXPECT_EQ(run.Prefs().GetInt("level"), 4);
    EXPECT_FLOAT_EQ(run.Prefs().GetFloat("volume"), 1.0f);  // a whole float stays a float
    EXPECT_EQ(run.Prefs().GetString("name"), "Ann \"the\" player");
    EXPECT_EQ(run.Prefs().GetInt("volume", -1), -1);         // of another kind: the fallback
    run.Prefs().DeleteKey("level");
    EXPECT_FALSE(run.Prefs().HasKey("level"));
}

TEST(Runs, DamagedPreferencesStartEmptyWithAWarning) {
    TempAssets folder;
    // Both the damaged file and the log capture come before the run, so the warning is caught
    // however early the file is read.
    folder.Write("data/preferences.json", "{not json");
    escape::LogCapture log;
    escape::RunContext run({.dataDir = folder.Root() / "data"});
    EXPECT_FALSE(run.Prefs().HasKey("anything"));
    EXPECT_TRUE(log.Contains("damaged"));
}

TEST(Runs, UserFoldersAreUsedOnlyWhenAsked) {
    escape::RunOptions options;
    options.useUserFolders = true;
    options.identifier = "org.example.probe";
    escape::RunContext run(options);
    // The two locations have different parents: data goes under the user's data folder and
    // preferences under the configuration folder, each in a subfolder named by the identifier. The
    // test only compares paths and sets no preference.
    EXPECT_EQ(run.App().persistentDataPath, escape::Application::UserDataFolder() / "org.example.probe");
    EXPECT_EQ(run.Prefs().File(), escape::Application::UserConfigFolder() / "org.example.probe" / "preferences.json");
}

struct LanguageCase {
    const char* tag;
    escape::SystemLanguage language;
};

class Languages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(Languages, ComeFromTheTag) {
    escape::RunContext run({.language = GetParam().tag});
    EXPECT_EQ(run.App().systemLanguage, GetParam().language) << GetParam().tag;
    // The tag is kept exactly as given, even where the language comes out as Other.
    EXPECT_EQ(run.App().languageTag, GetParam().tag);
}

using L = escape::SystemLanguage;
// Both "_" and "-" separate the parts, and an encoding such as ".UTF-8" does not matter. For
// Chinese the region or script picks the variant, and a bare "zh" stays unspecific. "C" counts as
// English, and pt_BR shows what a language outside the list becomes.
INSTANTIATE_TEST_SUITE_P(Cases, Languages,
                         ::testing::Values(LanguageCase{"zh_CN.UTF-8", L::ChineseSimplified},
                                           LanguageCase{"zh-TW", L::ChineseTraditional},
                                           LanguageCase{"zh-Hant-HK", L::ChineseTraditional},
                                           LanguageCase{"zh", L::Chinese}, LanguageCase{"ja_JP", L::Japanese},
                                           LanguageCase{"ko-KR", L::Korean}, LanguageCase{"en_GB", L::English},
                                           LanguageCase{"C", L::English}, LanguageCase{"fr_FR", L::French},
                                           LanguageCase{"pt_BR", L::Other}));

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
    // A null value means the variable is to be unset for the scope. List each name once: a second
    // entry would save the value the first had just set, and that one would be restored last.
    explicit ScopedEnvironment(std::vector<std::pair<std::string, const char*>> values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string, because the pointer from getenv may stop being valid once the
            // environment is changed.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) {
                ::setenv(name.c_str(), value, 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    ~ScopedEnvironment() {
        for (auto& [name, value] : saved_) {
            // No saved value means the variable did not exist before, so it is removed again;
            // setting it to an empty string would not be the same.
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Runs, TheLanguageComesFromTheEnvironmentUnlessGiven) {
    // LC_ALL normally overrides the other two, so it is cleared in case the machine running the
    // test has it set.
    ScopedEnvironment env({{"LC_ALL", nullptr}, {"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "fr_FR.UTF-8"}});
    {
        escape::RunContext run;
        EXPECT_EQ(run.App().systemLanguage, escape::SystemLanguage::Korean);  // LC_MESSAGES before LANG
    }
    // The environment still says Korean here; the option wins over it.
    escape::RunContext run({.language = "zh-HK"});
    EXPECT_EQ(run.App().systemLanguage, escape::SystemLanguage::ChineseTraditional);
}

TEST(Runs, ScreenAndPlatformComeFromTheOptions) {
    escape::RunContext run({.screenWidth = 720, .screenHeight = 1280, .platform = escape::RuntimePlatform::LinuxDesktop});
    EXPECT_EQ(run.GetScreen().width, 720);
    // Without a safe area of its own, the screen reports its full size.
    EXPECT_EQ(run.GetScreen().safeArea, (escape::Rect{0, 0, 720, 1280}));
    EXPECT_EQ(run.App().platform, escape::RuntimePlatform::LinuxDesktop);
}

struct Counter {
    int value = 0;
    std::vector<std::string>* goneInto = nullptr;
    // The pointer is null unless a test sets it, so a counter in another run is destroyed without
    // leaving a record.
    ~Counter() {
        if (goneInto) goneInto->push_back("counter");
    }
};

TEST(Runs, ServicesLiveForOneRun) {
    // Declared outside the block because the counter writes to it while the run is being
    // destroyed.
    std::vector<std::string> gone;
    {
        escape::RunContext run;
        // FindService only looks and gives null, whereas Service in the next line makes the object
        // on first use and returns the same one afterwards.
        EXPECT_EQ(run.FindService<Counter>(), nullptr);
        run.Service<Counter>().value = 5;
        run.Service<Counter>().goneInto = &gone;
        EXPECT_EQ(run.FindService<Counter>()->value, 5);
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"counter"}));
    escape::RunContext run;
    EXPECT_EQ(run.Service<Counter>().value, 0);
}

struct Clock {
    int ticks = 1;
};
// The initialiser runs while Service<NeedsClock>() is still at work, so a second service is made
// inside the making of the first. The run's store must allow for being changed at that point.
struct NeedsClock {
    // A service that reaches for another while it is being made.
    int startTicks = escape::RunContext::Current().Service<Clock>().ticks;
};

TEST(Runs, AServiceMayUseAnotherWhileItIsMade) {
    escape::RunContext run;
    EXPECT_EQ(run.Service<NeedsClock>().startTicks, 1);
    // The test never asks for a Clock itself; it exists because NeedsClock reached for it.
    EXPECT_NE(run.FindService<Clock>(), nullptr);
}

TEST(Runs, PhaseHooksRunInFrameOrder) {
    escape::RunContext run;
    std::vector<std::string> seen;
    using P = escape::FramePhase;
    // The hooks are added out of frame order on purpose: the phase decides when a hook runs, not
    // the moment it was added. The returned number is what removes it later.
    int late = run.Frames().AddPhaseHook(P::Render, [&] { seen.push_back("render"); });
    run.Frames().AddPhaseHook(P::Triggers, [&] { seen.push_back("triggers"); });
    run.Frames().AddPhaseHook(P::Tweens, [&] { seen.push_back("tweens"); });
    run.Frames().AddPhaseHook(P::EventSystem, [&] { seen.push_back("events"); });
    run.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"triggers", "events", "tweens", "render"}));
    run.Frames().RemovePhaseHook(late);
    seen.clear();
    run.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"triggers", "events", "tweens"}));
}

TEST(Runs, EachPhaseIsTheCurrentOneWhileItsHooksRun) {
    escape::RunContext run;
    using P = escape::FramePhase;
    std::vector<P> seen;
    // Relies on the phases being numbered from 0 without gaps, with Count last. The check at the
    // end also requires that they run in the order of those numbers.
    for (int p = 0; p < static_cast<int>(P::Count); ++p) {
        run.Frames().AddPhaseHook(static_cast<P>(p), [&] { seen.push_back(run.Frames().CurrentPhase()); });
    }
    run.Step();
    ASSERT_EQ(seen.size(), static_cast<size_t>(P::Count));
    for (size_t p = 0; p < seen.size(); ++p) EXPECT_EQ(seen[p], static_cast<P>(p));
}

TEST(Runs, TheShorthandsReachTheRunsParts) {
    escape::RunContext run;
    SceneObject* made = run.CreateObject("Made");
    EXPECT_EQ(run.Objects().Find("Made"), made);
    EXPECT_EQ(run.Find("Made"), made);
    EXPECT_EQ(run.Objects().ObjectCount(), 1u);
    run.Step();
    EXPECT_EQ(run.Frames().FrameCount(), 1u);
    // Between frames the current phase stays at the last one that ran.
    EXPECT_EQ(run.Frames().CurrentPhase(), escape::FramePhase::Destroy);
}

TEST(Runs, StartUpHooksRunOnceBeforeTheFirstScene) {
    escape::RunContext run({.assetsDir = ESCAPE_ASSETS_DIR});
    int calls = 0;
    run.Frames().AddStartupHook([&] {
        ++calls;
        // The hook runs inside Start, before any scene has become active.
        EXPECT_FALSE(run.Scenes().Active().IsValid());
    });
    EXPECT_TRUE(run.Start("Sample"));
    // A second Start succeeds, here without a scene name, but does not call the hook again.
    EXPECT_TRUE(run.Start(""));
    EXPECT_EQ(calls, 1);
}

TEST(Runs, TimeAdvancesByTheFixedStep) {
    escape::RunContext run({.fixedStep = 0.05});
    run.GetTime().timeScale = 2;
    run.Step();
    run.Step();
    EXPECT_EQ(run.Frames().FrameCount(), 2u);
    // Two steps of 0.05 s make 0.1 s of real time. At a scale of 2 that is 0.2 s of game time,
    // with 0.1 s for each frame.
    EXPECT_NEAR(run.GetTime().unscaledTime, 0.1, 1e-9);
    EXPECT_NEAR(run.GetTime().time, 0.2, 1e-9);
    EXPECT_FLOAT_EQ(run.GetTime().deltaTime, 0.1f);
    // An explicit step replaces the fixed one for this frame only, so real time goes from 0.1 to
    // 0.6.
    run.Step(0.5);
    EXPECT_NEAR(run.GetTime().realtimeSinceStartup, 0.6, 1e-9);
}

// A frame's step is kept finite and not negative whatever it is given, so
// every clock, and everything that adds the delta up, stays a number.
struct StepCase {
    const char* name;
    double realDelta;   // given to Step
    float timeScale;
    double fixedStep;   // the run's option, used by a negative realDelta
    double unscaled;    // the frame's real seconds that result
    double scaled;      // and its scaled seconds
};

class FrameSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameSteps, StayFiniteAndNotNegative) {
    const StepCase& c = GetParam();
    escape::RunContext run({.fixedStep = c.fixedStep});
    // Runs at the default scale and puts both clocks at 0.5, so the totals below also show that a
    // bad step does not spoil time already counted.
    run.Step(0.5);  // clocks that have already run
    run.GetTime().timeScale = c.timeScale;
    run.Step(c.realDelta);
    const escape::Time& t = run.GetTime();
    EXPECT_EQ(run.Frames().FrameCount(), 2u);  // the frame still happens
    // NaN is not equal to anything, itself included, so these comparisons fail if one gets
    // through.
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, static_cast<float>(c.unscaled));
    EXPECT_FLOAT_EQ(t.deltaTime, static_cast<float>(c.scaled));
    EXPECT_DOUBLE_EQ(t.unscaledTime, 0.5 + c.unscaled);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup, 0.5 + c.unscaled);
    EXPECT_DOUBLE_EQ(t.time, 0.5 + c.scaled);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = escape::kMaxTimeStep;

// A finite negative step asks for the fixed step, but minus infinity gives 0 like the other values
// that are not finite, and an unusable fixed step gives 0 too. A bad time scale affects only the
// scaled time, so the real 0.25 s remains. In the last case 0.25 times 1e38 is 2.5e37, which a
// float can hold, but it is still cut to the longest step.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSteps,
    ::testing::Values(StepCase{"Plain", 0.25, 2, 0.1, 0.25, 0.5},
                      StepCase{"NegativeUsesTheFixedStep", -1, 1, 0.1, 0.1, 0.1},
                      StepCase{"NaN", kNaN, 1, 0.1, 0, 0},
                      StepCase{"Infinite", kInf, 1, 0.1, 0, 0},
                      StepCase{"NegativeInfinite", -kInf, 1, 0.1, 0, 0},
                      StepCase{"BeyondTheFloatRange", 1e300, 1, 0.1, kMax, kMax},
                      StepCase{"LongerThanTheLongestStep", kMax * 2, 1, 0.1, kMax, kMax},
                      StepCase{"NaNFixedStep", -1, 1, kNaN, 0, 0},
                      StepCase{"NegativeFixedStep", -1, 1, -0.5, 0, 0},
                      StepCase{"NaNTimeScale", 0.25, std::numeric_limits<float>::quiet_NaN(), 0.1, 0.25, 0},
                      StepCase{"InfiniteTimeScale", 0.25, std::numeric_limits<float>::infinity(), 0.1, 0.25, 0},
                      StepCase{"NegativeTimeScale", 0.25, -1, 0.1, 0.25, 0},
                      StepCase{"HugeTimeScale", 0.25, 1e38f, 0.1, 0.25, kMax}),
    [](const auto& info) { return std::string(info.param.name); });

// Classes made by name, and the methods data calls by name.
struct Lever : escape::Component {
    // The methods only note how they were called, so a test can see which one ran and with what.
    int pulls = 0;
    int lastAmount = 0;
    SceneObject* lastObject = nullptr;
    Lever* lastLever = nullptr;
    void Pull() { ++pulls; }
    void PullBy(int amount) { lastAmount = amount; }
    void HookTo(SceneObject* o) { lastObject = o; }
    // Stores what the Ref gives at the time of the call, which is null for an empty one.
    void CoupleWith(escape::Ref<Lever> other) { lastLever = other.Get(); }
};
struct HeavyLever : Lever {};  // never registered: answers as a Lever

// The registry is shared by all tests in the process, so the class is registered once, by
// whichever test comes first.
void RegisterLever() {
    static std::once_flag once;
    std::call_once(once, [] {
        escape::ClassRegistry::Global()
            .Register<Lever>("Lever")
            .Method("Pull", &Lever::Pull)
            .Method("PullBy", &Lever::PullBy)
            .Method("HookTo", &Lever::HookTo)
            .Method("CoupleWith", &Lever::CoupleWith);
    });
}

TEST(Classes, DataCreatesRegisteredComponentsAndCallsTheirMethods) {
    RegisterLever();
    escape::RunContext run;
    auto* o = run.CreateObject("L");
    // A name the registry does not know gives null. "Transform" is turned down as well when added
    // by name.
    EXPECT_EQ(o->AddComponent("Nope"), nullptr);
    EXPECT_EQ(o->AddComponent("Transform"), nullptr);
    auto* lever = dynamic_cast<Lever*>(o->AddComponent("Lever"));
    ASSERT_NE(lever, nullptr);
    EXPECT_EQ(lever->ClassName(), "Lever");
    EXPECT_EQ(o->GetComponentByClass("Lever"), lever);
    EXPECT_TRUE(o->SendMessage("Pull"));
    // A float for an int parameter: the call is accepted and the method receives 2.
    escape::Value args[] = {2.0f};
    EXPECT_TRUE(o->SendMessage("PullBy", args));
    // False means that no component on the object had a method of that name.
    EXPECT_FALSE(o->SendMessage("Push"));
    EXPECT_EQ(lever->pulls, 1);
    EXPECT_EQ(lever->lastAmount, 2);
}

TEST(Classes, MethodsRecordTheKindOfTheirArgument) {
    RegisterLever();
    const escape::ClassInfo* info = escape::ClassRegistry::Global().Find("Lever");
    ASSERT_NE(info, nullptr);
    using escape::ValueKind;
    struct Row {
        const char* method;
        ValueKind argument;
        ValueKind given;
        bool accepted;
    };
    // A float is accepted where an int is wanted, but no argument at all is not, so nothing
    // silently becomes 0. A method without a parameter refuses any value it is given. CoupleWith
    // takes a Ref and HookTo a pointer, yet both are recorded as taking an Object.
    const Row rows[] = {
        {"Pull", ValueKind::None, ValueKind::None, true},      {"Pull", ValueKind::None, ValueKind::Int, false},
        {"PullBy", ValueKind::Int, ValueKind::Int, true},      {"PullBy", ValueKind::Int, ValueKind::Float, true},
        {"PullBy", ValueKind::Int, ValueKind::String, false},  {"PullBy", ValueKind::Int, ValueKind::None, false},
        {"HookTo", ValueKind::Object, ValueKind::Object, true}, {"CoupleWith", ValueKind::Object, ValueKind::Bool, false},
    };
    for (const Row& row : rows) {
        const escape::MethodInfo* m = info->FindMethod(row.method);
        ASSERT_NE(m, nullptr) << row.method;
        EXPECT_EQ(m->argument, row.argument) << row.method;
        EXPECT_EQ(m->Accepts(row.given), row.accepted) << row.method << " given " << escape::ValueKindName(row.given);
    }
}

// An object argument reaches a method as the object, its component or its owner, whichever the method takes.
TEST(Classes, ObjectArgumentsBecomeWhatTheMethodTakes) {
    RegisterLever();
    escape::RunContext run;
    SceneObject* box = run.CreateObject("Box");
    auto* lever = box->AddComponent<Lever>();
    SceneObject* bare = run.CreateObject("Bare");
    auto call = [&](const char* method, escape::Value v) {
        // Both fields are cleared first, so a result left by an earlier call cannot pass for this
        // one.
        lever->lastObject = nullptr;
        lever->lastLever = nullptr;
        escape::Value args[] = {std::move(v)};
        // Invoke is expected to return true for every call below, also where the argument yields
        // no object. A true result therefore does not promise the method a usable pointer.
        EXPECT_TRUE(escape::ClassRegistry::Global().Invoke(*lever, method, args));
    };
    using Ref = escape::Ref<escape::Object>;
    call("HookTo", Ref(bare));
    EXPECT_EQ(lever->lastObject, bare);
    call("HookTo", Ref(lever));  // a component stands for its object
    EXPECT_EQ(lever->lastObject, box);
    call("CoupleWith", Ref(box));  // an object stands for its component
    EXPECT_EQ(lever->lastLever, lever);
    call("CoupleWith", Ref(bare));  // no such component
    EXPECT_EQ(lever->lastLever, nullptr);
    call("HookTo", std::string("Box"));  // not an object
    EXPECT_EQ(lever->lastObject, nullptr);
}

TEST(Classes, AnUnregisteredSubclassAnswersAsItsRegisteredBase) {
    RegisterLever();
    escape::RunContext run;
    auto* heavy = run.CreateObject("H")->AddComponent<HeavyLever>();
    // HeavyLever has no entry of its own, so the name, the message and the lookup by class all go
    // through the entry of its base.
    EXPECT_EQ(heavy->ClassName(), "Lever");
    EXPECT_TRUE(heavy->Owner()->SendMessage("Pull"));
    EXPECT_EQ(heavy->pulls, 1);
    EXPECT_EQ(heavy->Owner()->GetComponentByClass("Lever"), heavy);
}

TEST(Finding, TheEarliestObjectOfANameWinsAfterOthersAreDestroyed) {
    escape::RunContext run;
    auto* early = run.CreateObject("Early");
    auto* first = run.CreateObject("Twin");
    auto* second = run.CreateObject("Twin");
    first->SetTag("T");
    second->SetTag("T");
    // The destroyed object comes before the twins on purpose: a store that filled the gap with its
    // last object would put the second twin ahead of the first.
    run.Objects().Destroy(early);
    // Destruction is carried out in the frame's last phase, so the lookups wait for a full Step.
    run.Step();
    EXPECT_EQ(run.Find("Twin"), first);
    EXPECT_EQ(run.Objects().FindWithTag("T"), first);
    EXPECT_EQ(run.Objects().FindAllWithTag("T"), (std::vector<SceneObject*>{first, second}));
}

TEST(Finding, ObjectsByNamePathAndTagAreActiveOnesOnly) {
    escape::RunContext run;
    auto* a = run.CreateObject("Twin");
    auto* b = run.CreateObject("Twin");
    a->SetTag("Key");
    b->SetTag("Key");
    auto* kid = run.CreateObject("Kid");
    kid->SetParent(b);
    EXPECT_EQ(run.Find("Twin"), a);
    EXPECT_EQ(run.Find("Twin/Kid"), kid);  // the path tries each top-level object of the name
    EXPECT_EQ(run.Objects().FindAllWithTag("Key").size(), 2u);
    a->SetActive(false);
    // The inactive first twin is passed over and the search goes on to the next object of that
    // name.
    EXPECT_EQ(run.Find("Twin"), b);
    EXPECT_EQ(run.Objects().FindWithTag("Key"), b);
    b->SetActive(false);
    // Kid itself was never deactivated; an inactive parent is enough to keep it from being found.
    EXPECT_EQ(run.Find("Twin/Kid"), nullptr);
    EXPECT_EQ(run.Objects().FindWithTag("Key"), nullptr);
    // Kid is not counted, since it has a parent.
    EXPECT_EQ(run.Objects().RootObjects().size(), 2u);  // listings include inactive objects
}

}  // namespace
