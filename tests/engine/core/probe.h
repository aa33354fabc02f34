#pragma once
// A component that writes every lifecycle call it gets into the run's journal,
// with what it saw at that moment, so tests compare whole call sequences.
// Actions keyed by object name and call let a test act from inside a callback.
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/run.h"

namespace escape::testing {

struct CallRecord {
    std::string who;
    std::string call;
    uint64_t frame = 0;
    bool activeAndEnabled = false;
    bool operator==(const CallRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const CallRecord& r) {
    return os << "{" << r.who << " " << r.call << " frame " << r.frame << (r.activeAndEnabled ? " live" : " idle")
              << "}";
}

class Probe;

// Per-run (a service of the run), so each test starts with an empty journal.
struct Journal {
    std::vector<CallRecord> records;
    std::map<std::string, std::map<std::string, std::function<void(Probe&)>>> actions;

    static Journal& Get() { return RunContext::Current().Service<Journal>(); }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (auto& r : records) out.push_back(r.who + "." + r.call);
        return out;
    }
    // Runs `action` the next time `who` gets `call` (once).
    void On(const std::string& who, const std::string& call, std::function<void(Probe&)> action) {
        actions[who][call] = std::move(action);
    }
};

class Probe : public Component {
public:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const std::string& call) {
        Journal& journal = Journal::Get();
        journal.records.push_back({Name(), call, RunContext::Current().Frames().FrameCount(), IsActiveAndEnabled()});
        auto who = journal.actions.find(Name());
        if (who == journal.actions.end()) return;
        auto it = who->second.find(call);
        if (it == who->second.end()) return;
        auto action = std::move(it->second);
        who->second.erase(it);
        action(*this);
    }
};

}  // namespace escape::testing
