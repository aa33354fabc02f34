// The event bus against its peers. Every implementation holds 256 tags behind
// the same kind of string-keyed hash map, so every raise pays a tag lookup;
// the raised tag has N listeners, the other 255 one each. Every handler has
// the same small body (Listener::OnEvent).
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <sigc++/sigc++.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/summary.h"
#include "game/core/rz_event_manager.h"

namespace {

using escape::RZArg;
using escape::RZArgs;
using escape::bench::AllocationScope;

constexpr int kTags = 256;
// Both tags must be names that TagName produces. Populated compares against the hot one to leave
// it out of the background, while the inner one keeps its background listener, which NestedRaise
// counts on.
constexpr const char* kHotTag = "Tag128";
constexpr const char* kInnerTag = "Tag200";

// Pads to three digits, so 7 gives "Tag007"; up to 255 the name fits the buffer easily.
std::string TagName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "Tag%03d", i);
    return name;
}

// The one handler body every implementation calls.
struct Listener {
    std::uint64_t hits = 0;
    // Reads the arguments' size so that the call does some work with what it was given: two
    // arguments add 3.
    void OnEvent(const std::string&, RZArgs args) { hits += args.size() + 1; }
};

// With is_transparent here and std::equal_to<> in TagMap, find takes a string_view directly, and a
// raise does not build a std::string for its lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using TagMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// --- The implementations, behind one small adapter each -----------------------------

struct RZBus {
    // Each adapter's kName becomes part of its benchmark names and is used again by Summarise to
    // find the results.
    static constexpr const char* kName = "RZEventManager";
    // Empty, because the bus removes a listener by tag and address and needs no connection object.
    struct Token {};
    escape::RZEventManager bus;

    template <class L>
    Token Add(const std::string& tag, L* l) {
        // The listener is passed twice: bound into the handler, and as the address that
        // RemoveEvent is later given.
        bus.AddEvent(tag, escape::RZEventHandler::Bind<&L::OnEvent>(l), l);
        return {};
    }
    void Remove(const std::string& tag, void* l, Token&) { bus.RemoveEvent(tag, l); }
    void Raise(std::string_view tag, RZArgs args) { bus.ExecuteEvent(tag, args); }
    // The benchmarks call Flush after removals. The other adapters leave it empty, since their
    // Remove has no later pass to run.
    void Flush() { bus.Update(); }
};

// The floor: a plain vector of std::function per tag, called from the end.
struct FunctionVector {
    static constexpr const char* kName = "std::function vector";
    using Handler = std::function<void(const std::string&, RZArgs)>;
    struct Token {
        void* listener = nullptr;
    };
    struct Slot {
        void* listener;
        Handler fn;
    };
    TagMap<std::vector<Slot>> tags;

    template <class L>
    Token Add(const std::string& tag, L* l) {
        // operator[] creates the tag's list on its first listener.
        tags[tag].push_back({l, [l](const std::string& t, RZArgs a) { l->OnEvent(t, a); }});
        return {l};
    }
    void Remove(const std::string& tag, void* l, Token&) {
        auto it = tags.find(tag);
        if (it == tags.end()) return;
        // Erases at once and takes out every slot of this listener, moving later slots forward.
        // That rules out removal from inside a running Raise.
        std::erase_if(it->second, [l](const Slot& s) { return s.listener == l; });
    }
    void Raise(std::string_view tag, RZArgs args) {
        auto it = tags.find(tag);
        if (it == tags.end()) return;
        auto& list = it->second;
        // Testing before the decrement keeps the unsigned index in range: three slots are called
        // as 2, 1, 0, and an empty list is not entered.
        for (size_t i = list.size(); i-- > 0;) list[i].fn(it->first, args);
    }
    void Flush() {}
};

template <class Signal, const char* Name>
struct Signals2 {
    static constexpr const char* kName = Name;
    using Token = boost::signals2::connection;
    TagMap<Signal> tags;

    template <class L>
    Token Add(const std::string& tag, L* l) {
        return tags[tag].connect([l](const std::string& t, RZArgs a) { l->OnEvent(t, a); });
    }
    // The connection identifies the slot by itself, so the tag and the listener are not needed.
    void Remove(const std::string&, void*, Token& token) { token.disconnect(); }
    void Raise(std::string_view tag, RZArgs args) {
        auto it = tags.find(tag);
        if (it != tags.end()) it->second(it->first, args);
    }
    void Flush() {}
};
// The names are arrays at namespace scope because a template argument of pointer type may not
// point to a string literal.
constexpr char kSignals2Mutex[] = "boost::signals2 (mutex)";
constexpr char kSignals2Dummy[] = "boost::signals2 (dummy_mutex)";
using Signals2Mutex = Signals2<boost::signals2::signal<void(const std::string&, RZArgs)>, kSignals2Mutex>;
using Signals2Dummy =
    Signals2<boost::signals2::signal_type<void(const std::string&, RZArgs),
                                          boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type,
             kSignals2Dummy>;

struct SigC {
    static constexpr const char* kName = "libsigc++";
    using Token = sigc::connection;
    TagMap<sigc::signal<void, const std::string&, RZArgs>> tags;

    template <class L>
    Token Add(const std::string& tag, L* l) {
        return tags[tag].connect(sigc::mem_fun(*l, &L::OnEvent));
    }
    void Remove(const std::string&, void*, Token& token) { token.disconnect(); }
    void Raise(std::string_view tag, RZArgs args) {
        auto it = tags.find(tag);
        if (it != tags.end()) it->second.emit(it->first, args);
    }
    void Flush() {}
};

// --- The level they run in --------------------------------------------------------------

const RZArg kArgs[] = {RZArg(7), RZArg(0.5f)};

// 256 tags, one listener each, and `hot` more listeners on the hot tag.
template <class Impl>
struct Populated {
    Impl impl;
    // The implementations keep the addresses of these elements, so neither this vector nor hot may
    // be resized once the constructor has added them.
    std::vector<Listener> background = std::vector<Listener>(kTags);
    std::vector<Listener> hot;

    explicit Populated(int hotListeners) : hot(static_cast<size_t>(hotListeners)) {
        // The hot tag gets exactly its N listeners.
        for (int i = 0; i < kTags; ++i)
            if (TagName(i) != kHotTag) impl.Add(TagName(i), &background[static_cast<size_t>(i)]);
        // All N share the hot tag. The background element at the hot tag's own index is added to
        // nothing.
        for (auto& l : hot) impl.Add(kHotTag, &l);
    }
};

// The benchmarks open the scope just before the timed loop, after the listeners are set up, so the
// count divided by the iterations describes the operation itself.
void SetAllocations(benchmark::State& state, const AllocationScope& scope) {
    state.counters["allocs_per_op"] = static_cast<double>(scope.Count()) / static_cast<double>(state.iterations());
}

template <class Impl>
void Raise(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto level = std::make_unique<Populated<Impl>>(n);
    AllocationScope allocations;
    for (auto _ : state) level->impl.Raise(kHotTag, kArgs);
    SetAllocations(state, allocations);
    // Rate and invert together give elapsed time divided by the count. With 64 listeners and 1000
    // iterations in 128 microseconds, that is 128 us / 64000 = 2 ns per listener.
    state.counters["ns_per_listener"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The usual call form: the boxed arguments are made for each raise (an int
// and a level name too long for a short-string buffer). The bus copies
// nothing; what this adds over Raise/N is the caller's boxing.
template <class Impl>
void RaiseBuildingArgs(benchmark::State& state) {
    // The 8 is fixed here and must agree with the "/8" that RegisterFor writes into the name.
    auto level = std::make_unique<Populated<Impl>>(8);
    std::string name = "Levels/Level12_TheClockRoom";
    AllocationScope allocations;
    for (auto _ : state) {
        const RZArg args[] = {RZArg(12), RZArg(name)};
        level->impl.Raise(kHotTag, args);
    }
    SetAllocations(state, allocations);
}

// Adding a listener to the hot tag (64 listeners there) and removing it again,
// with the removal pass where the implementation defers it.
template <class Impl>
void SubscribeUnsubscribe(benchmark::State& state) {
    auto level = std::make_unique<Populated<Impl>>(64);
    Listener extra;
    AllocationScope allocations;
    for (auto _ : state) {
        // The token has to be handed back to Remove, because the signal libraries disconnect
        // through it.
        auto token = level->impl.Add(kHotTag, &extra);
        level->impl.Remove(kHotTag, &extra, token);
        // Inside the timed loop, so that the cost of a deferred removal is counted and removed
        // entries do not pile up over the iterations.
        level->impl.Flush();
    }
    SetAllocations(state, allocations);
}

// 64 listeners on the hot tag, every fourth removes itself when called; the
// removed ones are added again after the dispatch (and the removal pass).
template <class Impl>
struct SelfRemover {
    Impl* impl = nullptr;
    bool removes = false;
    // Must hold the connection of the latest Add; the benchmark loop replaces it each time it adds
    // the listener again.
    typename Impl::Token token{};
    std::uint64_t hits = 0;
    void OnEvent(const std::string& tag, RZArgs args) {
        hits += args.size() + 1;
        // Removes the listener from the very tag that is being dispatched, which is the case under
        // test.
        if (removes) impl->Remove(tag, this, token);
    }
};

template <class Impl>
void DispatchWithSelfRemoval(benchmark::State& state) {
    // No plain listeners on the hot tag, so the 64 added below are all it has.
    auto level = std::make_unique<Populated<Impl>>(0);
    std::vector<SelfRemover<Impl>> listeners(64);
    for (size_t i = 0; i < listeners.size(); ++i) {
        listeners[i].impl = &level->impl;
        // Picks indices 0, 4, up to 60, so 16 of the 64 remove themselves.
        listeners[i].removes = i % 4 == 0;
        listeners[i].token = level->impl.Add(kHotTag, &listeners[i]);
    }
    AllocationScope allocations;
    for (auto _ : state) {
        level->impl.Raise(kHotTag, kArgs);
        level->impl.Flush();
        // Brings the tag back to 64 listeners, so every iteration starts with the same load. The
        // time of these 16 adds is part of the result.
        for (auto& l : listeners)
            if (l.removes) l.token = level->impl.Add(kHotTag, &l);
    }
    SetAllocations(state, allocations);
}

// The hot tag's listeners are engine objects, which the bus watches: each call
// also reads whether the listener still lives.
struct ObjectListener : escape::Object {
    std::uint64_t hits = 0;
    void OnEvent(const std::string&, RZArgs args) { hits += args.size() + 1; }
};
// Serves as benchmark name in RegisterFor and as lookup key in Summarise.
constexpr const char* kObjectTargets = "RZEventManager (engine objects)";

void RaiseObjectTargets(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto level = std::make_unique<Populated<RZBus>>(0);
    std::vector<ObjectListener> hot(static_cast<size_t>(n));
    // Goes to the bus directly, because the adapter's Add uses the other form, with an explicit
    // handler and address.
    for (auto& l : hot) level->impl.bus.AddEvent<&ObjectListener::OnEvent>(kHotTag, &l);
    AllocationScope allocations;
    for (auto _ : state) level->impl.Raise(kHotTag, kArgs);
    SetAllocations(state, allocations);
}

// Eight listeners on the outer tag; one of them raises the inner tag, which
// has eight listeners of its own.
template <class Impl>
struct NestedRaiser {
    Impl* impl = nullptr;
    std::uint64_t hits = 0;
    void OnEvent(const std::string&, RZArgs args) {
        hits += args.size() + 1;
        // Enters the same implementation again while its outer raise is still running.
        impl->Raise(kInnerTag, args);
    }
};

template <class Impl>
void NestedRaise(benchmark::State& state) {
    // Seven here plus the raiser make the outer eight. The inner tag also reaches eight: its seven
    // added below and the background listener it already has.
    auto level = std::make_unique<Populated<Impl>>(7);
    std::vector<Listener> inner(7);
    for (auto& l : inner) level->impl.Add(kInnerTag, &l);
    NestedRaiser<Impl> raiser{&level->impl};
    level->impl.Add(kHotTag, &raiser);
    AllocationScope allocations;
    for (auto _ : state) level->impl.Raise(kHotTag, kArgs);
    SetAllocations(state, allocations);
}

// FitOf needs 1, 64 and 1024, the ratios to the peers use 64, and 8 is set beside
// RaiseBuildingArgs.
constexpr int kListenerCounts[] = {1, 8, 64, 1024};

template <class Impl>
void RegisterFor() {
    std::string name = Impl::kName;
    auto* raise = benchmark::RegisterBenchmark(("Raise/" + name).c_str(), Raise<Impl>);
    for (int n : kListenerCounts) raise->Arg(n);
    // The engine-object and argument-building cases are measured for the bus alone.
    if constexpr (std::is_same_v<Impl, RZBus>) {
        auto* objects =
            benchmark::RegisterBenchmark((std::string("Raise/") + kObjectTargets).c_str(), RaiseObjectTargets);
        for (int n : kListenerCounts) objects->Arg(n);
        benchmark::RegisterBenchmark(("RaiseBuildingArgs/" + name + "/8").c_str(), RaiseBuildingArgs<Impl>);
    }
    benchmark::RegisterBenchmark(("SubscribeUnsubscribe/" + name).c_str(), SubscribeUnsubscribe<Impl>);
    // The plain vector is left out: a listener removing itself would destroy the std::function
    // that is just running and shift the list under Raise's loop.
    if constexpr (!std::is_same_v<Impl, FunctionVector>) {
        benchmark::RegisterBenchmark(("DispatchWithSelfRemoval/" + name).c_str(), DispatchWithSelfRemoval<Impl>);
    }
    benchmark::RegisterBenchmark(("NestedRaise/" + name).c_str(), NestedRaise<Impl>);
}

// Per-listener cost from the two largest counts, and the fixed cost of a raise
// (tag lookup included) as what one listener costs beyond that.
struct Fit {
    double perListener;
    double fixed;
};
// Takes the slope between 64 and 1024 listeners and subtracts it from the time for one. With times
// of 12, 138 and 2058 ns the slope is (2058 - 138) / 960 = 2 ns, leaving 10 ns fixed.
Fit FitOf(const escape::bench::Results& r, const std::string& name) {
    double t1 = r.Ns("Raise/" + name + "/1");
    double t64 = r.Ns("Raise/" + name + "/64");
    double t1024 = r.Ns("Raise/" + name + "/1024");
    double slope = (t1024 - t64) / (1024 - 64);
    return {slope, t1 - slope};
}

void Summarise(const escape::bench::Results& r) {
    using namespace escape::bench;
    const char* names[] = {RZBus::kName, FunctionVector::kName, Signals2Mutex::kName, Signals2Dummy::kName,
                           SigC::kName};
    PrintHeading("Raise: per listener and fixed cost (slope of N = 64..1024; fixed = t(1) - slope)");
    for (const char* name : names) {
        Fit f = FitOf(r, name);
        PrintFigure(std::string(name) + ": per listener", f.perListener, "ns");
        PrintFigure(std::string(name) + ": fixed per raise", f.fixed, "ns");
    }
    Fit objects = FitOf(r, kObjectTargets);
    PrintFigure(std::string(kObjectTargets) + ": per listener", objects.perListener, "ns");
    PrintFigure(std::string(kObjectTargets) + ": fixed per raise", objects.fixed, "ns");
    Fit bus = FitOf(r, RZBus::kName);
    Fit floor = FitOf(r, FunctionVector::kName);
    PrintHeading("Targets");
    PrintTarget("per listener, RZEventManager / std::function floor", bus.perListener / floor.perListener, "x", true,
                1.2);
    PrintTarget("fixed cost per raise incl. tag lookup", bus.fixed, "ns", true, 20);
    PrintFigure("per listener, engine-object targets / std::function floor",
                objects.perListener / floor.perListener, "x");
    std::string at64 = "/64";
    PrintTarget("64 listeners: signals2 (mutex) / RZEventManager",
                r.Ns(std::string("Raise/") + Signals2Mutex::kName + at64) / r.Ns(std::string("Raise/") + RZBus::kName + at64),
                "x", false, 2.5);
    PrintFigure("64 listeners: signals2 (dummy_mutex) / RZEventManager",
                r.Ns(std::string("Raise/") + Signals2Dummy::kName + at64) / r.Ns(std::string("Raise/") + RZBus::kName + at64),
                "x");
    PrintFigure("64 listeners: libsigc++ / RZEventManager",
                r.Ns(std::string("Raise/") + SigC::kName + at64) / r.Ns(std::string("Raise/") + RZBus::kName + at64), "x");
    double worst = 0;
    for (const char* name : {RZBus::kName, kObjectTargets}) {
        for (int n : kListenerCounts) {
            double a = r.Counter("Raise/" + std::string(name) + "/" + std::to_string(n), "allocs_per_op");
            // A NaN counter takes over worst and stays there, since a > NaN is false, so a missing
            // count cannot pass for 0.
            if (std::isnan(a) || a > worst) worst = a;
        }
    }
    PrintTarget("RZEventManager allocations per raise (worst N)", worst, "", true, 0);
    std::string built = std::string("RaiseBuildingArgs/") + RZBus::kName + "/8";
    PrintFigure("8 listeners, arguments boxed per raise (int + long string)", r.Ns(built), "ns");
    PrintFigure("  the same with the arguments made once (Raise/8)", r.Ns(std::string("Raise/") + RZBus::kName + "/8"),
                "ns");
    PrintFigure("  allocations per raise, all of them the caller's boxing", r.Counter(built, "allocs_per_op"), "");
    PrintHeading("Other operations, RZEventManager against each peer (peer time / bus time)");
    for (const char* op : {"SubscribeUnsubscribe/", "DispatchWithSelfRemoval/", "NestedRaise/"}) {
        double own = r.Ns(op + std::string(RZBus::kName));
        PrintFigure(std::string(op) + "RZEventManager", own, "ns");
        for (const char* name : names) {
            // Compares pointers, not text. This works because names holds the kName pointers
            // themselves.
            if (name == RZBus::kName) continue;
            double other = r.Ns(op + std::string(name));
            // The vector has no DispatchWithSelfRemoval result, so its line is left out there.
            if (!std::isnan(other)) PrintFigure(std::string("  ") + name + " / RZEventManager", other / own, "x");
        }
        PrintFigure(std::string("  ") + op + "RZEventManager allocations per op",
                    r.Counter(op + std::string(RZBus::kName), "allocs_per_op"), "");
    }
}

}  // namespace

// Summarise looks up all five implementations by name, so each needs its registration here before
// the run starts.
int main(int argc, char** argv) {
    RegisterFor<RZBus>();
    RegisterFor<FunctionVector>();
    RegisterFor<Signals2Mutex>();
    RegisterFor<Signals2Dummy>();
    RegisterFor<SigC>();
    return escape::bench::RunAndSummarise(argc, argv, Summarise);
}
