#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/run.h"
#include "game/core/rz_event_manager.h"

using namespace escape;

namespace {

// A listener that records its name into a shared log when called.
struct Listener {
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void(Listener&, RZArgs)> extra;  // what the handler does besides recording
    size_t lastArgCount = 99;

    void OnEvent(const std::string&, RZArgs args) {
        log->push_back(name);
        lastArgCount = args.size();
        if (extra) extra(*this, args);
    }
    void OnOther(const std::string&, RZArgs) { log->push_back(name + "'"); }
};

struct BusFixture : ::testing::Test {
    escape::RunContext context;
    RZEventManager& bus = RZEventManager::SP();
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Listener>> listeners;

    Listener& Make(const std::string& name) {
        listeners.push_back(std::make_unique<Listener>());
        listeners.back()->name = name;
        listeners.back()->log = &log;
        return *listeners.back();
    }
    Listener& Add(const std::string& name, const std::string& tag = "T") {
        Listener& l = Make(name);
        bus.AddEvent<&Listener::OnEvent>(tag, &l);
        return l;
    }
    std::vector<std::string> Raise(const std::string& tag = "T") {
        log.clear();
        bus.ExecuteEvent(tag);
        return log;
    }
    using Names = std::vector<std::string>;
};

TEST_F(BusFixture, DispatchOrderBeforeAndAfterRemovals) {
    // Each case: handlers added in order, which ones are removed before the
    // removal pass, and the dispatch order that results from the swap removal.
    struct Case {
        Names added;
        Names removed;
        Names expected;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, {}, {"C", "B", "A"}},
        {{"A", "B", "C", "D"}, {"B"}, {"C", "D", "A"}},           // list becomes A, D, C
        {{"A", "B", "C", "D"}, {"D"}, {"C", "B", "A"}},           // the last one: nothing moves
        {{"A", "B", "C", "D"}, {"A", "B"}, {"D", "C"}},           // B first (last marked), then A
        {{"A", "B", "C", "D", "E"}, {"A"}, {"D", "C", "B", "E"}}, // E moves to the front
        {{"A"}, {"A"}, {}},
    };
    for (const Case& c : cases) {
        RZEventManager fresh;
        std::vector<Listener*> made;
        for (auto& n : c.added) {
            made.push_back(&Make(n));
            fresh.AddEvent<&Listener::OnEvent>("T", made.back());
        }
        for (auto& n : c.removed) {
            for (Listener* l : made) {
                if (l->name == n) fresh.RemoveEvent("T", l);
            }
        }
        fresh.Update();
        log.clear();
        fresh.ExecuteEvent("T");
        EXPECT_EQ(log, c.expected) << "added " << c.added.size() << ", removed " << c.removed.size();
    }
}

TEST_F(BusFixture, RemovedHandlerIsNotCalledEvenBeforeTheRemovalPass) {
    Listener& a = Add("A");
    Add("B");
    bus.RemoveEvent("T", &a);
    EXPECT_EQ(Raise(), Names({"B"}));
    bus.Update();
    EXPECT_EQ(Raise(), Names({"B"}));
}

TEST_F(BusFixture, SelfRemovalAndRemovingOneNotYetReached) {
    Listener& a = Add("A");
    Listener& b = Add("B");
    Add("C");
    // B (called second) removes itself and A, which is not reached yet.
    b.extra = [&](Listener& self, RZArgs) {
        bus.RemoveEvent("T", &self);
        bus.RemoveEvent("T", &a);
    };
    EXPECT_EQ(Raise(), Names({"C", "B"}));
    EXPECT_EQ(Raise(), Names({"C"}));
    bus.Update();
    EXPECT_EQ(Raise(), Names({"C"}));
}

TEST_F(BusFixture, HandlerAddedDuringDispatchWaitsForTheNextOne) {
    Listener& late = Make("Late");
    Listener& a = Add("A");
    a.extra = [&](Listener&, RZArgs) { bus.AddEvent<&Listener::OnEvent>("T", &late); };
    EXPECT_EQ(Raise(), Names({"A"}));
    EXPECT_EQ(Raise(), Names({"Late", "A"}));
}

TEST_F(BusFixture, MarkedEntryAddedAgainDuringDispatchIsCalledIfNotYetPassed) {
    Listener& a = Add("A");
    Listener& b = Add("B");
    bus.RemoveEvent("T", &a);
    // B runs first (newest) and brings A back before the dispatch reaches it.
    b.extra = [&](Listener&, RZArgs) { bus.AddEvent<&Listener::OnEvent>("T", &a); };
    EXPECT_EQ(Raise(), Names({"B", "A"}));
    bus.Update();
    EXPECT_EQ(Raise(), Names({"B", "A"}));
}

TEST_F(BusFixture, SecondAddKeepsTheFirstHandler) {
    Listener& a = Add("A");
    bus.AddEvent<&Listener::OnOther>("T", &a);
    EXPECT_EQ(Raise(), Names({"A"}));
    // Removed and added again in the same frame: still the first handler.
    bus.RemoveEvent("T", &a);
    bus.AddEvent<&Listener::OnOther>("T", &a);
    bus.Update();
    EXPECT_EQ(Raise(), Names({"A"}));
    EXPECT_TRUE(bus.HasTarget(&a));
}

TEST_F(BusFixture, RemoveAllEventDropsTheTargetKeyButKeepsTagKeys) {
    Listener& a = Add("A", "X");
    bus.AddEvent<&Listener::OnEvent>("Y", &a);
    Listener& b = Add("B", "X");
    bus.RemoveAllEvent(&a);
    EXPECT_TRUE(bus.HasTarget(&a));
    bus.Update();
    EXPECT_FALSE(bus.HasTarget(&a));
    EXPECT_TRUE(bus.HasTarget(&b));
    EXPECT_TRUE(bus.HasTag("X"));
    EXPECT_TRUE(bus.HasTag("Y"));
    EXPECT_EQ(bus.TagList("Y")->size(), 0u);
    EXPECT_EQ(Raise("X"), Names({"B"}));
    EXPECT_EQ(Raise("Y"), Names({}));
}

TEST_F(BusFixture, NestedRaiseAndArguments) {
    Listener& inner = Add("Inner", "In");
    Listener& outer = Add("Outer", "Out");
    outer.extra = [&](Listener&, RZArgs) { bus.ExecuteEvent("In", {RZArg(7), RZArg("x")}); };
    EXPECT_EQ(Raise("Out"), Names({"Outer", "Inner"}));
    EXPECT_EQ(outer.lastArgCount, 0u);  // an empty array arrives as an empty span
    EXPECT_EQ(inner.lastArgCount, 2u);
}

TEST_F(BusFixture, UnknownTagsAndDoubleRemovalsDoNothing) {
    Listener& a = Add("A");
    bus.ExecuteEvent("Nobody");
    bus.RemoveEvent("Nobody", &a);
    bus.RemoveEvent("T", &a);
    bus.RemoveEvent("T", &a);
    EXPECT_EQ(bus.PendingRemovals(), 1u);
    bus.Update();
    bus.Update();
    EXPECT_FALSE(bus.HasTarget(&a));
    EXPECT_FALSE(bus.HasTag("Nobody"));
    // The freed entry is reused for a new registration.
    Listener& b = Add("B");
    EXPECT_EQ(Raise(), Names({"B"}));
    (void)b;
}

TEST_F(BusFixture, ArgumentsReadBackByKind) {
    escape::RunContext* run = escape::RunContext::CurrentOrNull();
    SceneObject* object = run->CreateObject("Box");
    struct Row {
        int id;
    } row{4};
    const RZArg args[] = {RZArg(3), RZArg(2.5f), RZArg(true), RZArg("hi"), RZArg(object), RZArg::Record(&row), RZArg()};
    EXPECT_EQ(args[0].AsInt(), 3);
    EXPECT_FLOAT_EQ(args[0].AsFloat(), 3.0f);
    EXPECT_EQ(args[1].AsInt(), 2);
    EXPECT_TRUE(args[2].AsBool());
    EXPECT_FALSE(args[3].AsBool());
    EXPECT_EQ(args[3].AsString(), "hi");
    EXPECT_EQ(args[4].AsObject<SceneObject>(), object);
    EXPECT_EQ(args[5].AsRecord<Row>()->id, 4);
    EXPECT_EQ(args[5].AsRecord<int>(), nullptr);
    EXPECT_TRUE(args[6].IsNull());
    run->Objects().Destroy(object);
    run->Step();
    EXPECT_TRUE(args[4].IsNull());
    EXPECT_EQ(args[4].AsObject(), nullptr);
}

TEST(EventArguments, FloatsReadAsIntsStayInRange) {
    struct Case {
        float value;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {1e20f, std::numeric_limits<int>::max()},
        {-1e20f, std::numeric_limits<int>::min()},
        {inf, std::numeric_limits<int>::max()},
        {-inf, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), -7},  // not a number: the fallback
    };
    for (const Case& c : cases) EXPECT_EQ(RZArg(c.value).AsInt(-7), c.expected) << c.value;
}

int g_plainCalls = 0;
void PlainHandler(const std::string&, RZArgs) { ++g_plainCalls; }

TEST(EventBusRun, EachRunHasItsOwnBusAndPlainFunctionsWork) {
    g_plainCalls = 0;
    int owner = 0;
    {
        escape::RunContext context;
        RZEventManager::SP().AddEvent("T", RZEventHandler(&PlainHandler), &owner);
        RZEventManager::SP().AddEvent("T", RZEventHandler::Bind<&PlainHandler>(), &owner);  // same tag and target: kept once
        RZEventManager::SP().ExecuteEvent("T");
        EXPECT_EQ(g_plainCalls, 1);
    }
    escape::RunContext context;
    EXPECT_FALSE(RZEventManager::SP().HasTag("T"));
    RZEventManager::SP().ExecuteEvent("T");
    EXPECT_EQ(g_plainCalls, 1);
}

}  // namespace
