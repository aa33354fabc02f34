/*
 * Drives one object through creation, a running routine and destruction, with no assets or scene.
 */
#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "engine/core/scene_file.h"

using namespace escape;

namespace {
struct Recorder : Component {
    // Stays null until the test sets it after AddComponent, so each callback tests it first.
    std::vector<std::string>* log = nullptr;
    void OnCreate() override { if (log) log->push_back("create"); }
    void OnEnable() override { if (log) log->push_back("enable"); }
    void OnStart() override { if (log) log->push_back("start"); }
    void OnUpdate() override { if (log) log->push_back("update"); }
    void OnDisable() override { if (log) log->push_back("disable"); }
    void OnDestroy() override { if (log) log->push_back("destroy"); }
    Routine Count(int* n) {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    }
};
}  // namespace

TEST(CoreSmoke, LifecycleRoutineAndDestroy) {
    RunContext run;
    std::vector<std::string> log;
    SceneObject* o = run.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    r->log = &log;
    int n = 0;
    // The routine runs to its first co_await at once, giving 1; two frames then make it 3.
    r->StartRoutine(r->Count(&n));
    EXPECT_EQ(n, 1);
    run.Step();
    run.Step();
    EXPECT_EQ(n, 3);
    // Takes effect during the next Step, which still resumes the routine once, hence 4.
    run.Objects().Destroy(o);
    EXPECT_TRUE(ref);
    run.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(n, 4);
}
