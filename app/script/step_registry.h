#pragma once
// The steps a script may use, by name. The basic steps are registered by
// RegisterBasicSteps; the game adds its own (drag an item, press a button,
// expect a state) through the same registry.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "app/script/step_context.h"

namespace escape::script {

struct StepInfo {
    std::string name;
    std::string usage;  // "tap PATH", for messages and --help
    int minArgs = 0;
    int maxArgs = 0;  // -1: any number (the step reads `rest`)
    // Checks the arguments before the run starts; returns the problem, or "".
    std::function<std::string(const ScriptLine&)> check;
    // Carries the step out; false (after ctx.Fail) when it did not hold.
    std::function<bool(StepContext&, const ScriptLine&)> run;
};

// Called before each step of a script runs, with the script and the step's
// index (0 starts the script), so steps can look back at what happened
// since an earlier one (the events raised, say).
using StepObserver = std::function<void(StepContext& ctx, const Script& script, size_t index)>;

class StepRegistry {
public:
    // Adds or replaces a step.
    void Add(StepInfo step);
    const StepInfo* Find(const std::string& name) const;
    std::vector<std::string> Usages() const;

    // Where objects show on the screen; later finders are asked first.
    void AddScreenPointFinder(ScreenPointFinder finder) { finders_.push_back(std::move(finder)); }
    const std::vector<ScreenPointFinder>& ScreenPointFinders() const { return finders_; }

    void AddStepObserver(StepObserver observer) { observers_.push_back(std::move(observer)); }
    const std::vector<StepObserver>& StepObservers() const { return observers_; }

private:
    std::map<std::string, StepInfo> steps_;
    std::vector<ScreenPointFinder> finders_;
    std::vector<StepObserver> observers_;
};

// frames N, wait SECONDS, tap PATH, expect-scene NAME, expect-active PATH,
// shot NAME, key escape, log TEXT; and the main-camera screen point finder.
void RegisterBasicSteps(StepRegistry& registry);
// expect-state PATH STATE (the object's state machine), expect-scale PATH X,
// expect-inactive PATH and expect-sprite PATH SPRITE.
void RegisterObjectSteps(StepRegistry& registry);
// The game's steps: press PATH, stage next|previous, expect-stage N,
// expect-event TAG, expect-progress LEVEL TYPE, expect-machine PATH STATE.
void RegisterGameSteps(StepRegistry& registry);
// The bag's steps: drag-item ITEM-ID to PATH, expect-bag ITEM-ID COUNT, expect-bag-empty.
void RegisterInventorySteps(StepRegistry& registry);
// The game's flow around the levels: level ID (open a level as the level
// select does), set-progress FILE (start from a prepared save) and
// expect-saved-progress LEVEL TYPE (what the save file on disk holds).
void RegisterFlowSteps(StepRegistry& registry);
// expect-achievements N: the progress holds N earned achievements.
void RegisterAchievementSteps(StepRegistry& registry);

// Every step a game script may use: the basic ones and the game's, with UI
// objects found at the centre of their rectangle. The executable, the solver
// and the tests all register this set.
void RegisterAllSteps(StepRegistry& registry);

}  // namespace escape::script
