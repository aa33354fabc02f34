#pragma once
// The real game as the search sees it: every Reset boots a fresh headless run
// standing in the level (the caller's boot does that) and keeps it there: a
// node is expanded in a copy of that run (fork), which replays the node's path
// and tries each action in a copy of its own, so no boot is repeated and no
// action is tried after another. Actions are
// playthrough-script lines carried out by the script's own steps, and after
// each the run plays on until the level is quiet: nothing the player can see
// has changed for a second of game time (or a cap of ten seconds is reached,
// for levels that never rest, such as falling rain); while the level shows a
// gauge the player races, only for a fixed few frames (QuietRule).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/script/step_registry.h"
#include "app/solver/state_search.h"
#include "engine/core/core_fwd.h"

namespace escape::solver {

struct QuietRule {
    int stableFrames = 60;   // a second at 60 frames a second
    int maxFrames = 600;     // ten seconds
    // While the level shows a gauge the player races (GaugeShown), nothing is
    // waited for: the state is sampled this many frames after the action, a
    // quick player's pace. The gauge's value is part of the state, so the
    // samples stay few (a bar of whole steps) and the search finite.
    int gaugeFrames = 12;    // a fifth of a second
};

class LevelGame : public SearchGame {
public:
    // A fresh run standing in the level, or nullptr with a reason.
    using Boot = std::function<std::unique_ptr<RunContext>(std::string& why)>;

    // `jobs`: nodes expanded at once, each in its own copy of the run.
    LevelGame(const script::StepRegistry& steps, Boot boot, std::vector<std::string> hudButtons,
              QuietRule quiet = {}, int jobs = 1);
    ~LevelGame() override;

    bool Reset(std::string& why) override;
    bool Apply(const std::string& action, std::string& why) override;
    std::vector<std::string> Actions() override;
    std::string State() override;
    Outcome Result() override { return outcome_; }
    std::vector<std::string> TakeEnteredStates() override;
    // From the run the last Reset made, which stays at the start.
    std::vector<Expansion> Expand(const std::vector<std::vector<std::string>>& paths) override;
    size_t ExpandAtOnce() const override { return static_cast<size_t>(jobs_); }

    // Every state of every machine of the level (known after the first Reset).
    const std::vector<std::string>& AllStates() const { return allStates_; }
    // Actions whose run never came to rest within the cap.
    size_t RestlessActions() const { return restless_; }
    // Frames the last Reset or Apply ran after the action's own: the settling.
    int LastFrames() const { return lastFrames_; }
    RunContext* Run() { return run_.get(); }

private:
    struct Ending;  // listens for the level's end on the run's event bus

    bool Frame();
    bool SettleDown();
    // In a copy of the run: the path replayed, each action tried in a copy of that.
    std::string ExpandHere(const std::vector<std::string>& path);
    std::string TryHere(const std::string& action);

    const script::StepRegistry& steps_;
    Boot boot_;
    std::vector<std::string> hudButtons_;
    QuietRule quiet_;
    int jobs_ = 1;
    std::unique_ptr<RunContext> run_;
    std::unique_ptr<Ending> ending_;
    Outcome outcome_ = Outcome::Playing;
    std::set<std::string> entered_;
    std::vector<std::string> allStates_;
    size_t restless_ = 0;
    int lastFrames_ = 0;
};

}  // namespace escape::solver
