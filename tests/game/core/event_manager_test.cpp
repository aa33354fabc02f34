/*
 * Checks the event bus through the names its handlers write to a shared log, so one comparison
 * covers both who was called and in what order. Handlers are registered under a tag and a target,
 * and raising the tag calls them from the newest to the oldest. A removal only marks an entry,
 * which is skipped from then on, and Update later takes it out of the list by moving the last
 * entry into its place. Targets that the bus watches may also be destroyed while subscribed: they
 * are skipped at once, and the next Update drops them with a warning. Most tests therefore raise
 * once before Update and once after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/core/rz_event_manager.h"

using namespace escape;

namespace {

// A listener that records its name into a shared log when called.
struct Listener {
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void(Listener&, RZArgs)> extra;  // what the handler does besides recording
    // Starts at a value no test expects, so a 0 found here proves that a call arrived with no
    // arguments.
    size_t lastArgCount = 99;

    void OnEvent(const std::string&, RZArgs args) {
        log->push_back(name);
        lastArgCount = args.size();
        // Runs after the name is recorded, so handlers reached through a nested raise appear in
        // the log behind this one.
        if (extra) extra(*this, args);
    }
    // The added mark shows in the log which of the two handlers the bus kept for a target
    // registered twice.
    void OnOther(const std::string&, RZArgs) { log->push_back(name + "'"); }
};

// The same as a component, so the bus watches it.
struct BusComponent : Component {
    std::string name;
    std::vector<std::string>* log = nullptr;
    enum class WhenCalled { Nothing, DestroysItself, DestroysItsObject } whenCalled = WhenCalled::Nothing;
    bool removesOnDestroy = false;  // as a well-behaved component does

    // The name goes into the log before any destruction, so a component that destroys itself still
    // shows up as called.
    void OnEvent(const std::string&, RZArgs) {
        log->push_back(name);
        // Either frees `this`: nothing of it is touched afterwards.
        if (whenCalled == WhenCalled::DestroysItself)
            RunContext::Current().Objects().DestroyImmediate(this);
        else if (whenCalled == WhenCalled::DestroysItsObject)
            RunContext::Current().Objects().DestroyImmediate(Owner());
    }
    // Runs while the component is still alive, so its entries are marked as ordinary removals and
    // the next Update drops them without a warning.
    void OnDestroy() override {
        if (removesOnDestroy) RZEventManager::SP().RemoveAllEvent(this);
    }
};

// The bus's warnings among the lines captured.
std::vector<std::string> BusWarnings(const LogCapture& capture) {
    std::vector<std::string> out;
    for (const LogLine& line : capture.Lines()) {
        // Both the level and the text must match, so unrelated warnings in the capture don't
        // disturb the counts. The tests depend on the bus keeping "event bus" in its message.
        if (line.level == LogLevel::Warning && line.text.find("event bus") != std::string::npos)
            out.push_back(line.text);
    }
    return out;
}

// The context comes first because SP() gives the bus of the current run, so a run must exist
// before the reference is bound. Members are destroyed in reverse, so the context also outlives
// the log and the listeners.
struct BusFixture : ::testing::Test {
    escape::RunContext context;
    RZEventManager& bus = RZEventManager::SP();
    std::vector<std::string> log;
    // Held by pointer because the bus knows a target by its address: the vector may grow and move
    // its elements, but each Listener stays where it is.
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
    // A component on a scene object of its own, not registered yet.
    BusComponent& MakeComponent(const std::string& name) {
        // With a scene object for each component, destroying the owner takes away just this one
        // target.
        auto* c = context.CreateObject(name)->AddComponent<BusComponent>();
        c->name = name;
        c->log = &log;
        return *c;
    }
    BusComponent& AddComponent(const std::string& name, const std::string& tag = "T") {
        BusComponent& c = MakeComponent(name);
        bus.AddEvent<&BusComponent::OnEvent>(tag, &c);
        return c;
    }
    // Clears the log first, so the result covers this dispatch alone, nested raises included. A
    // handler that raises should use the bus directly, since calling this from inside a dispatch
    // would wipe the names recorded so far.
    std::vector<std::string> Raise(const std::string& tag = "T") {
        log.clear();
        bus.ExecuteEvent(tag);
        return log;
    }
    using Names = std::vector<std::string>;
};

TEST_F(BusFixture, DispatchOrderBeforeAndAfterRemovals) {
    // Each case: handlers added in order, which ones are removed before the
    // removal pass, and the dispatch order that results from the swap removal;
    // the same for plain targets and for live components (which are watched).
    struct Case {
        Names added;
        Names removed;
        Names expected;
    };
    // Removing A and B from A, B, C, D shows why the order of removal matters. Taking B first
    // gives A, D, C and then C, D, which is called as D, C. Taking A first would give D, B, C and
    // then D, C, called as C, D.
    const Case cases[] = {
        {{"A", "B", "C"}, {}, {"C", "B", "A"}},
        {{"A", "B", "C", "D"}, {"B"}, {"C", "D", "A"}},           // list becomes A, D, C
        {{"A", "B", "C", "D"}, {"D"}, {"C", "B", "A"}},           // the last one: nothing moves
        {{"A", "B", "C", "D"}, {"A", "B"}, {"D", "C"}},           // B first (last marked), then A
        {{"A", "B", "C", "D", "E"}, {"A"}, {"D", "C", "B", "E"}}, // E moves to the front
        {{"A"}, {"A"}, {}},
    };
    for (bool components : {false, true}) {
        for (const Case& c : cases) {
            // A bus for each case, separate from the fixture's, so that all cases can use the tag
            // "T" without seeing entries of earlier ones.
            RZEventManager fresh;
            // Keeps targets as bare addresses, which is what removal needs, so one loop serves
            // both listeners and components.
            std::vector<std::pair<std::string, const void*>> made;
            for (auto& n : c.added) {
                if (components) {
                    BusComponent& bc = MakeComponent(n);
                    fresh.AddEvent<&BusComponent::OnEvent>("T", &bc);
                    made.emplace_back(n, &bc);
                } else {
                    Listener& l = Make(n);
                    fresh.AddEvent<&Listener::OnEvent>("T", &l);
                    made.emplace_back(n, &l);
                }
            }
            for (auto& n : c.removed) {
                for (auto& [name, target] : made) {
                    if (name == n) fresh.RemoveEvent("T", target);
                }
            }
            fresh.Update();
            log.clear();
            fresh.ExecuteEvent("T");
            EXPECT_EQ(log, c.expected) << (components ? "components" : "plain") << ", added "
                                       << c.added.size() << ", removed " << c.removed.size();
        }
    }
}

TEST_F(BusFixture, RemovedHandlerIsNotCalledEvenBeforeTheRemovalPass) {
    Listener& a = Add("A");
    Add("B");
    // The first raise sees the marked entry still in the list, the second sees the list without
    // it; callers must not notice a difference.
    bus.RemoveEvent("T", &a);
    EXPECT_EQ(Raise(), Names({"B"}));
    bus.Update();
    EXPECT_EQ(Raise(), Names({"B"}));
}

// Removal from inside a dispatch takes effect at once: A is still ahead in the walk when B marks
// it, and is skipped. The second raise comes before Update, so it also passes over two marked
// entries.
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

// The new entry goes to the end of the list while the walk is moving towards the front, so it is
// already behind. In the second raise Late is the newest and runs first; A then adds it again,
// which changes nothing.
TEST_F(BusFixture, HandlerAddedDuringDispatchWaitsForTheNextOne) {
    Listener& late = Make("Late");
    Listener& a = Add("A");
    a.extra = [&](Listener&, RZArgs) { bus.AddEvent<&Listener::OnEvent>("T", &late); };
    EXPECT_EQ(Raise(), Names({"A"}));
    EXPECT_EQ(Raise(), Names({"Late", "A"}));
}

// Adding a marked pair again clears the mark and leaves the entry in its old place. Had A been
// appended as a new entry, the last raise would give A, B instead of B, A.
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

// Tag and target alone identify a registration, so a second add with another handler is ignored.
// To change the handler, the entry must first be gone from the list, which takes an Update between
// the removal and the new add.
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
    // Marked entries still count for HasTarget until Update takes them out.
    EXPECT_TRUE(bus.HasTarget(&a));
    bus.Update();
    EXPECT_FALSE(bus.HasTarget(&a));
    EXPECT_TRUE(bus.HasTarget(&b));
    EXPECT_TRUE(bus.HasTag("X"));
    EXPECT_TRUE(bus.HasTag("Y"));
    // The tag keeps its list even when the last entry has gone, so TagList gives an empty list
    // here and not null.
    EXPECT_EQ(bus.TagList("Y")->size(), 0u);
    EXPECT_EQ(Raise("X"), Names({"B"}));
    EXPECT_EQ(Raise("Y"), Names({}));
}

// The inner raise runs to its end within Outer's handler, and each handler gets the arguments of
// its own raise: none for Outer, two for Inner.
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
    // The second removal finds the entry already marked and must not queue it again, or the
    // removal pass would handle one entry twice.
    EXPECT_EQ(bus.PendingRemovals(), 1u);
    bus.Update();
    bus.Update();
    EXPECT_FALSE(bus.HasTarget(&a));
    // Neither raising nor removing under an unknown tag creates a list for it.
    EXPECT_FALSE(bus.HasTag("Nobody"));
    // The freed entry is reused for a new registration.
    Listener& b = Add("B");
    EXPECT_EQ(Raise(), Names({"B"}));
    (void)b;
}

// --- Components destroyed while subscribed ------------------------------------------

TEST_F(BusFixture, DestroyedComponentIsNeverCalledAndIsDroppedWithOneWarningPerTag) {
    using Destroy = void (*)(RunContext&, BusComponent&);
    struct Case {
        const char* how;
        Destroy destroy;
        bool removesOnDestroy;
        Names tags;
        // One for each tag the component was still subscribed to, so two tags give 2, and 0 when
        // it removed itself in OnDestroy.
        size_t warnings;
    };
    const Destroy component = [](RunContext& run, BusComponent& c) { run.Objects().DestroyImmediate(&c); };
    const Destroy owner = [](RunContext& run, BusComponent& c) { run.Objects().DestroyImmediate(c.Owner()); };
    // Destroy only requests the destruction and Step carries it out, so these cases cover a
    // component that goes away later than the call.
    const Destroy atFrameEnd = [](RunContext& run, BusComponent& c) {
        run.Objects().Destroy(&c);
        run.Step();
    };
    const Destroy ownerAtFrameEnd = [](RunContext& run, BusComponent& c) {
        run.Objects().Destroy(c.Owner());
        run.Step();
    };
    const Case cases[] = {
        {"component now", component, false, {"T"}, 1},
        {"scene object now", owner, false, {"T"}, 1},
        {"component at the frame's end", atFrameEnd, false, {"T"}, 1},
        {"scene object at the frame's end", ownerAtFrameEnd, false, {"T"}, 1},
        {"two tags", component, false, {"T", "U"}, 2},
        {"removed on destroy", component, true, {"T", "U"}, 0},
        {"removed on destroy, scene object", ownerAtFrameEnd, true, {"T"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<Listener*> plain;
        BusComponent& doomed = MakeComponent("Doomed");
        doomed.removesOnDestroy = c.removesOnDestroy;
        for (const std::string& tag : c.tags) {
            // Each tag gets a listener that survives, which shows that the dispatch goes on past
            // the dead entry and that the pass drops nothing else. Entry i belongs to tag i, and
            // the cleanup at the end relies on that.
            plain.push_back(&Make("Plain"));
            bus.AddEvent<&Listener::OnEvent>(tag, plain.back());
            bus.AddEvent<&BusComponent::OnEvent>(tag, &doomed);
        }
        // Taken now because the reference must not be used after the destruction; from then on the
        // address serves only as a key to look up.
        const void* key = &doomed;
        LogCapture capture;
        c.destroy(context, doomed);
        // Before the removal pass: skipped, and nothing said yet.
        for (const std::string& tag : c.tags) EXPECT_EQ(Raise(tag), Names({"Plain"})) << tag;
        EXPECT_TRUE(BusWarnings(capture).empty());
        bus.Update();
        std::vector<std::string> warnings = BusWarnings(capture);
        ASSERT_EQ(warnings.size(), c.warnings);
        // The component is gone by the time the warning is written, yet the message must still
        // name its class.
        for (const std::string& w : warnings) EXPECT_NE(w.find("BusComponent"), std::string::npos) << w;
        if (c.warnings > 0) {
            for (const std::string& tag : c.tags) {
                auto named = std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) {
                    // The quotes are part of the search, since a bare T could match any capital T
                    // in the message.
                    return w.find("\"" + tag + "\"") != std::string::npos;
                });
                EXPECT_EQ(named, 1) << tag;
            }
        }
        EXPECT_FALSE(bus.HasTarget(key));
        EXPECT_EQ(bus.PendingRemovals(), 0u);
        for (const std::string& tag : c.tags) {
            EXPECT_EQ(bus.TagList(tag)->size(), 1u) << tag;
            EXPECT_EQ(Raise(tag), Names({"Plain"})) << tag;
        }
        // Said once: a later pass has nothing left to drop.
        bus.Update();
        EXPECT_EQ(BusWarnings(capture).size(), c.warnings);
        // The cases share one bus and the tag "T", so the survivors have to go; otherwise the
        // second case would log "Plain" twice.
        for (size_t i = 0; i < plain.size(); ++i) bus.RemoveEvent(c.tags[i], plain[i]);
        bus.Update();
    }
}

TEST_F(BusFixture, ComponentDestroyedInsideADispatchOfItsOwnTag) {
    // Registered A (plain), D (the component), B (plain): dispatched B, D, A.
    struct Case {
        const char* how;
        bool byItself;  // else B, called before it, destroys it
        bool wholeObject;
        bool removesOnDestroy;  // from inside the dispatch, while it is still alive
        // D is listed when it destroys itself, because it was called first, and is missing when B
        // destroys it before its turn. A must be reached either way.
        Names during;
    };
    const Case cases[] = {
        {"by itself", true, false, false, {"B", "D", "A"}},
        {"its scene object, by itself", true, true, false, {"B", "D", "A"}},
        {"by itself, removing itself on destroy", true, false, true, {"B", "D", "A"}},
        {"by an earlier handler", false, false, false, {"B", "A"}},
        {"its scene object, by an earlier handler", false, true, false, {"B", "A"}},
        {"by an earlier handler, removing itself on destroy", false, false, true, {"B", "A"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A and B stay registered after each round, so a new tag keeps them out of the next
        // round's log.
        const std::string tag = "Own" + std::to_string(round++);
        Add("A", tag);
        BusComponent& d = AddComponent("D", tag);
        Listener& b = Add("B", tag);
        d.removesOnDestroy = c.removesOnDestroy;
        using When = BusComponent::WhenCalled;
        if (c.byItself) {
            d.whenCalled = c.wholeObject ? When::DestroysItsObject : When::DestroysItself;
        } else {
            // Both choices are brought to the common base type, and the pointer is taken before
            // the dispatch, while D still exists.
            Object* victim = c.wholeObject ? static_cast<Object*>(d.Owner()) : &d;
            b.extra = [this, victim](Listener&, RZArgs) { context.Objects().DestroyImmediate(victim); };
        }
        LogCapture capture;
        EXPECT_EQ(Raise(tag), c.during);
        // The handler would otherwise destroy the same pointer again in the next raise, when the
        // object is already gone.
        b.extra = nullptr;
        // D's entry is still in the list here, as Update has not run, and has to be skipped
        // without touching the freed component.
        EXPECT_EQ(Raise(tag), Names({"B", "A"}));
        bus.Update();
        EXPECT_EQ(BusWarnings(capture).size(), c.removesOnDestroy ? 0u : 1u);
        EXPECT_EQ(bus.TagList(tag)->size(), 2u);
        EXPECT_EQ(Raise(tag), Names({"B", "A"}));
    }
}

TEST_F(BusFixture, LiveHandlersKeepTheirOrderAroundPrunedOnes) {
    // Every target is a component; `dead` are destroyed and `removed` removed
    // before one removal pass. The live ones end in the order they would have
    // had if the dead ones had never been registered (checked against a bus
    // that never had them), whatever the swap removal does to the others.
    struct Case {
        Names dead;
        Names removed;
        Names expected;
    };
    const Names added = {"A", "B", "C", "D", "E"};
    // Dead entries are taken out first with the order kept, then the marked ones by swapping. With
    // C dead and B removed, the list goes from A, B, C, D, E to A, B, D, E, then E fills B's place
    // to give A, E, D, called as D, E, A.
    const Case cases[] = {
        {{"C"}, {}, {"E", "D", "B", "A"}},
        {{"A"}, {}, {"E", "D", "C", "B"}},
        {{"E"}, {}, {"D", "C", "B", "A"}},
        {{"B", "D"}, {}, {"E", "C", "A"}},
        {{"E"}, {"A"}, {"C", "B", "D"}},  // D, not the dead E, moves into A's place
        {{"C"}, {"B"}, {"D", "E", "A"}},
        {{"A", "E"}, {"B"}, {"C", "D"}},
    };
    auto contains = [](const Names& names, const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.dead) + " dead, " + ::testing::PrintToString(c.removed) +
                     " removed");
        RZEventManager fresh;
        // Gets the same registrations and removals except for the dead components, so it shows the
        // order the live ones should end in.
        RZEventManager reference;
        std::vector<BusComponent*> made;
        Names before;
        for (const std::string& n : added) {
            made.push_back(&MakeComponent(n));
            fresh.AddEvent<&BusComponent::OnEvent>("T", made.back());
            if (!contains(c.dead, n)) reference.AddEvent<&BusComponent::OnEvent>("T", made.back());
            // Inserting at the front builds the newest-first order expected before anything moves:
            // with C dead this gives E, D, B, A.
            if (!contains(c.dead, n) && !contains(c.removed, n)) before.insert(before.begin(), n);
        }
        // Removals come before the destructions, while every name can still be read, and in the
        // same order on both buses so that their swaps can be compared.
        for (BusComponent* m : made) {
            if (contains(c.removed, m->name)) {
                fresh.RemoveEvent("T", m);
                reference.RemoveEvent("T", m);
            }
        }
        LogCapture capture;
        for (BusComponent* m : made) {
            // The name is read before the component is destroyed, and the pointer is not followed
            // again.
            if (contains(c.dead, m->name)) context.Objects().DestroyImmediate(m);
        }
        log.clear();
        fresh.ExecuteEvent("T");
        EXPECT_EQ(log, before) << "before the removal pass";
        fresh.Update();
        reference.Update();
        log.clear();
        fresh.ExecuteEvent("T");
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(BusWarnings(capture).size(), c.dead.size());
        Names fromReference;
        // The components write only to the fixture's log. The first swap puts the result aside and
        // leaves the log empty for the reference bus; the second puts it back, so the comparison
        // has each list under its own name.
        std::swap(log, fromReference);
        reference.ExecuteEvent("T");
        std::swap(log, fromReference);
        EXPECT_EQ(log, fromReference);
    }
}

TEST_F(BusFixture, ObjectAtTheAddressOfADestroyedOneIsAnotherTarget) {
    // Both objects in one place, as an allocator may reuse a freed block
    // before the removal pass.
    struct Placed : Object {
        std::string name;
        std::vector<std::string>* log = nullptr;
        void OnEvent(const std::string&, RZArgs) { log->push_back(name); }
    };
    // Raw storage makes the reuse of the address certain instead of leaving it to the allocator.
    // The objects' lifetimes are then managed by hand, with placement new and explicit destructor
    // calls.
    alignas(Placed) unsigned char place[sizeof(Placed)];
    auto* first = new (place) Placed;
    first->name = "first";
    first->log = &log;
    bus.AddEvent<&Placed::OnEvent>("T", first);
    bus.AddEvent<&Placed::OnEvent>("U", first);
    // Ends the object's life while it is subscribed to both tags, leaving two entries whose
    // address the second object will share.
    first->~Placed();
    auto* second = new (place) Placed;
    second->name = "second";
    second->log = &log;
    LogCapture capture;
    // The first one's entry does not stand in for the second's registration.
    bus.AddEvent<&Placed::OnEvent>("T", second);
    EXPECT_EQ(Raise("T"), Names({"second"}));
    // Nor is it taken away by the second one's removals: it is dropped as a
    // missing removal, with its warning.
    bus.RemoveAllEvent(second);
    EXPECT_EQ(Raise("T"), Names({}));
    // The second object's marked entry is taken back into use, so it survives the Update that
    // drops the first one's entries.
    bus.AddEvent<&Placed::OnEvent>("T", second);
    bus.Update();
    EXPECT_EQ(BusWarnings(capture).size(), 2u);  // the first one's "T" and "U"
    EXPECT_EQ(Raise("T"), Names({"second"}));
    EXPECT_EQ(Raise("U"), Names({}));
    // The address stays known as long as the second object is registered there, although the first
    // one's entries under it are gone.
    EXPECT_TRUE(bus.HasTarget(place));
    bus.RemoveEvent("T", second);
    bus.Update();
    EXPECT_FALSE(bus.HasTarget(place));
    second->~Placed();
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
    // Reading a float as an int cuts off the fraction: 2.5 gives 2.
    EXPECT_EQ(args[1].AsInt(), 2);
    EXPECT_TRUE(args[2].AsBool());
    EXPECT_FALSE(args[3].AsBool());
    EXPECT_EQ(args[3].AsString(), "hi");
    EXPECT_EQ(args[4].AsObject<SceneObject>(), object);
    EXPECT_EQ(args[5].AsRecord<Row>()->id, 4);
    // A record remembers its type, so asking for another one gives null instead of a wrongly typed
    // pointer.
    EXPECT_EQ(args[5].AsRecord<int>(), nullptr);
    EXPECT_TRUE(args[6].IsNull());
    run->Objects().Destroy(object);
    run->Step();
    // The argument itself has not changed: it follows the life of the object it refers to and
    // reads as null once that is destroyed.
    EXPECT_TRUE(args[4].IsNull());
    EXPECT_EQ(args[4].AsObject(), nullptr);
}

// Converting a float outside the range of int is undefined in C++, so such values have to be
// clamped before the cast. Only NaN, which has no nearest int, gives the caller's fallback.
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

// A plain function has no object to record into, so the count is global and the test sets it to
// zero before use.
int g_plainCalls = 0;
void PlainHandler(const std::string&, RZArgs) { ++g_plainCalls; }

TEST(EventBusRun, EachRunHasItsOwnBusAndPlainFunctionsWork) {
    g_plainCalls = 0;
    // Only its address matters: a plain function has no object of its own, so this stands as the
    // target in the registration.
    int owner = 0;
    {
        escape::RunContext context;
        RZEventManager::SP().AddEvent("T", RZEventHandler(&PlainHandler), &owner);
        RZEventManager::SP().AddEvent("T", RZEventHandler::Bind<&PlainHandler>(), &owner);  // same tag and target: kept once
        RZEventManager::SP().ExecuteEvent("T");
        EXPECT_EQ(g_plainCalls, 1);
    }
    // The first run has ended with its scope, so SP() now gives a new bus without the earlier
    // registration, and the count stays at 1 after the raise.
    escape::RunContext context;
    EXPECT_FALSE(RZEventManager::SP().HasTag("T"));
    RZEventManager::SP().ExecuteEvent("T");
    EXPECT_EQ(g_plainCalls, 1);
}

}  // namespace
