// The game's steps: pressing UI elements, moving between a level's stages
// through the HUD's buttons, and expectations about the level, the event bus, the
// player's progress and state machines.
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/script/progress_names.h"
#include "app/script/stage_buttons.h"
#include "app/script/step_registry.h"
#include "engine/core/run.h"
#include "engine/fsm/state_machine.h"
#include "engine/ui/event_system.h"
#include "game/core/rz_event_manager.h"
#include "game/data/level_vo.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_scene.h"

namespace escape::script {

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Matches only at the start of the name, so "expect-stage" counts and "press" does not.
// ObserveSteps relies on this prefix: a step that merely looks but lacks it would wipe the raised
// tags for the expectations after it.
bool IsExpectation(const std::string& step) { return step.rfind("expect-", 0) == 0; }

// The tags that expect-event lines of a running script name, and those of
// them raised since the last step that acts (expectations only look, so a row
// of them all look back at the same step). One per run.
class RaisedTags {
public:
    // Two expect-event lines may name the same tag; raised_ is a set, so repeated raises of a tag
    // still leave one entry.
    void Watch(const std::string& tag) {
        RZEventManager::SP().AddEvent(tag, RZEventHandler::Bind<&RaisedTags::OnRaised>(this), this);
    }
    // Clears only what was recorded. The subscriptions made by Watch stay, so later raises of the
    // same tags are still noted.
    void Forget() { raised_.clear(); }
    bool WasRaised(const std::string& tag) const { return raised_.count(tag) != 0; }

private:
    void OnRaised(const std::string& tag, RZArgs) { raised_.insert(tag); }
    std::set<std::string, std::less<>> raised_;
};

// Subscribes to the tags of the whole script at its first line, so an event raised long before its
// expect-event line is reached is still caught. In a row such as press, expect-event A,
// expect-event B, the record is cleared at press only, and both expectations read the same set.
void ObserveSteps(StepContext& ctx, const Script& script, size_t index) {
    auto& tags = ctx.Run().Service<RaisedTags>();
    if (index == 0) {
        for (const ScriptLine& line : script.lines) {
            if (line.step == "expect-event" && line.args.size() == 1) tags.Watch(line.args[0]);
        }
    }
    if (!IsExpectation(script.lines[index].step)) tags.Forget();
}

// The level being played: the active LevelScene, if any.
LevelScene* CurrentLevel(StepContext& ctx) { return ctx.Run().Objects().FindObjectOfType<LevelScene>(); }

std::string NoLevel(StepContext& ctx) {
    return "found no LevelScene in the scene " + Quoted(ctx.Run().Scenes().Active().name);
}

// The whole text must be consumed, so "2x" fails, as do "0" and "-1" through the lower bound.
// `out` may have been written even when the result is false, as "0" does.
bool ParseStage(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 1;
}

// Climbs the parents from `object`, which itself counts as within `root`. A null object gives
// false.
bool IsWithin(const SceneObject* object, const SceneObject* root) {
    for (; object; object = object->Parent()) {
        if (object == root) return true;
    }
    return false;
}

std::string MachineNames(const std::vector<StateMachine*>& machines) {
    std::string names;
    for (StateMachine* m : machines) names += (names.empty() ? "" : ", ") + Quoted(m->FsmName());
    return names;
}

// A finger on a UI element's centre.
bool PressObject(StepContext& ctx, SceneObject* object, const std::string& path) {
    // Each check from here to the tap ends the step before any input is sent, so a failed press
    // leaves the game untouched.
    if (!object->GetRectTransform()) return ctx.Fail("found " + Quoted(path) + " is no UI element (use tap)");
    std::optional<Vec2> point = ctx.ScreenPointOf(*object);
    if (!point) return ctx.Fail("found " + Quoted(path) + " on no canvas, so it has no screen point");
    EventSystem* events = EventSystem::CurrentOrNull();
    if (!events) return ctx.Fail("found no event system to take the tap");
    // The element must be what the event system hits at its centre, or lie
    // inside it (its label, its icon); anything else would take the tap.
    PointerEventData pointer;
    pointer.position = *point;
    std::vector<RaycastResult> hits;
    events->RaycastAll(pointer, hits);
    const RaycastResult* top = EventSystem::FindFirstRaycast(hits);
    if (!top) return ctx.Fail("found nothing that takes taps at its centre");
    // Only the first hit counts. A button's label on top passes, since its parent chain reaches
    // the button; a panel covering the button fails, and so does the button's own parent.
    if (!IsWithin(top->GameObject(), object))
        return ctx.Fail("found the tap landing on " + Quoted(top->GameObject()->Path()));
    return ctx.TapScreen(*point);
}

// Takes the path from the rest of the line, not from the split arguments, so object names may hold
// spaces. Missing and inactive objects fail with different messages.
bool Press(StepContext& ctx, const ScriptLine& line) {
    const std::string& path = line.rest;
    SceneObject* object = ctx.FindAny(path);
    if (!object) return ctx.Fail("found no object at " + Quoted(path));
    if (!object->ActiveInHierarchy()) return ctx.Fail("found " + Quoted(path) + " inactive");
    return PressObject(ctx, object, path);
}

bool Stage(StepContext& ctx, const ScriptLine& line) {
    LevelScene* level = CurrentLevel(ctx);
    if (!level) return ctx.Fail(NoLevel(ctx));
    int total = level->m_TotalStage;
    int cur = level->m_CurStage;
    // Tested before the direction, so a level of one stage gets this message and not the one about
    // a missing next or previous stage.
    if (total < 2) return ctx.Fail("found a level of one stage, which has no stage buttons");
    bool next = line.args[0] == "next";
    // The HUD offers only the buttons that lead somewhere.
    if (next && cur >= total)
        return ctx.Fail("found stage " + std::to_string(cur) + " of " + std::to_string(total) +
                        ": no next stage");
    if (!next && cur <= 1)
        return ctx.Fail("found stage " + std::to_string(cur) + " of " + std::to_string(total) +
                        ": no previous stage");
    // The player changes stage only through the HUD's button, where it is offered.
    if (std::string problem = StageButtonProblem(ctx.Run(), next); !problem.empty()) return ctx.Fail(problem);
    // The button is dereferenced below without a test of its own, so this must stay after
    // StageButtonProblem has come back empty.
    SceneObject* button = StageButton(ctx.Run(), next);
    return PressObject(ctx, button, button->Path());
}

bool ExpectStage(StepContext& ctx, const ScriptLine& line) {
    LevelScene* level = CurrentLevel(ctx);
    if (!level) return ctx.Fail(NoLevel(ctx));
    int want = 0;
    // The result can be ignored because the argument check registered with this step refuses
    // whatever ParseStage refuses.
    ParseStage(line.args[0], want);
    if (level->m_CurStage == want) return true;
    return ctx.Fail("found stage " + std::to_string(level->m_CurStage) + " of " +
                    std::to_string(level->m_TotalStage));
}

bool ExpectEvent(StepContext& ctx, const ScriptLine& line) {
    if (ctx.Run().Service<RaisedTags>().WasRaised(line.args[0])) return true;
    return ctx.Fail("found no " + Quoted(line.args[0]) + " raised since the previous step");
}

bool ExpectProgress(StepContext& ctx, const ScriptLine& line) {
    const std::string& id = line.args[0];
    auto& table = LevelVoCfgMgr::SP();
    if (table.ItemTable().empty()) return ctx.Fail("found no level table loaded");
    // Without this check a mistyped level id would have no entry, read as progress 0 below, and
    // could satisfy the expectation.
    if (!table.GetConfig(id)) return ctx.Fail("found no level " + Quoted(id) + " in the level table");
    // Dereferenced without a test; it depends on the ProgressProblem check registered with the
    // step having accepted the word.
    int want = *ParseProgress(line.args[1]);
    // Reads the progress in memory through the user data manager, unlike expect-saved-progress,
    // which reads the file. A level without an entry counts as 0.
    std::optional<UserLevelData> entry = VTUserDataManager::SP().GetLevelData(id);
    int got = entry ? entry->Type : 0;
    if (got == want) return true;
    return ctx.Fail("found " + id + " " + DescribeProgress(got));
}

// Splits the line into path, optional machine name and state, settles on exactly one machine, and
// then compares its active state. Missing, inactive, ambiguous, unstarted and disabled cases each
// fail with their own message, so a wrong state is reported only for a running machine.
bool ExpectMachine(StepContext& ctx, const ScriptLine& line) {
    // PATH is everything before the last word; "PATH#NAME" picks a machine by name. A state
    // whose name holds spaces ("S 2") is written in double quotes.
    size_t cut = line.rest.find_last_of(' ');
    // First guess, for a state without spaces: "Door#Main Open" gives the target "Door#Main" and
    // the state "Open". A quoted state replaces both below.
    std::string target = line.rest.substr(0, cut);
    std::string state = line.rest.substr(cut + 1);
    if (line.rest.size() > 1 && line.rest.back() == '"') {
        // Looks for the opening quote before the closing one. For Door "S 2", ten characters long,
        // it is at 5, so the target is "Door " and the state is the 10 - 5 - 2 = 3 characters "S
        // 2". A quote at position 0 leaves no path, and the first guess stands.
        if (size_t open = line.rest.rfind('"', line.rest.size() - 2); open != std::string::npos && open > 0) {
            target = line.rest.substr(0, open);
            state = line.rest.substr(open + 1, line.rest.size() - open - 2);
        }
    }
    while (!target.empty() && target.back() == ' ') target.pop_back();
    std::string path = target;
    std::optional<std::string> name;
    // The last '#' separates the machine name, so "Door#Main" gives path "Door" and name "Main".
    // An object whose own name holds '#' therefore needs a machine name written after it.
    if (size_t hash = target.rfind('#'); hash != std::string::npos) {
        path = target.substr(0, hash);
        name = target.substr(hash + 1);
    }
    SceneObject* object = ctx.FindAny(path);
    if (!object) return ctx.Fail("found no object at " + Quoted(path));
    if (!object->ActiveInHierarchy()) return ctx.Fail("found " + Quoted(path) + " inactive");
    std::vector<StateMachine*> machines = object->GetComponents<StateMachine>();
    if (machines.empty()) return ctx.Fail("found no state machine on " + Quoted(path));
    StateMachine* machine = nullptr;
    if (name) {
        for (StateMachine* m : machines) {
            // The loop does not stop at a match, so of several machines with the same name the
            // last one is taken.
            if (m->FsmName() == *name) machine = m;
        }
        if (!machine)
            return ctx.Fail("found no machine " + Quoted(*name) + " on " + Quoted(path) + " (it has " +
                            MachineNames(machines) + ")");
    } else if (machines.size() > 1) {
        // Several machines without a name is a failure, not a pick of the first, so the result
        // never depends on component order.
        return ctx.Fail("found " + std::to_string(machines.size()) + " machines on " + Quoted(path) + " (" +
                        MachineNames(machines) + "): name one as PATH#NAME");
    } else {
        machine = machines.front();
    }
    std::string which = Quoted(machine->FsmName());
    // Must come before the state comparison: a machine that has not started or is disabled is
    // reported as such, whatever state name it would give.
    if (!machine->Initialised()) return ctx.Fail("found the machine " + which + " not started yet");
    if (!machine->IsActiveAndEnabled()) return ctx.Fail("found the machine " + which + " disabled");
    std::string active = machine->ActiveStateName();
    if (active == state) return true;
    return ctx.Fail("found the machine " + which +
                    (active.empty() ? " in no state" : " in the state " + Quoted(active)));
}

}  // namespace

void RegisterGameSteps(StepRegistry& r) {
    // expect-event depends on this observer: without it no tag is watched and the step could never
    // pass.
    r.AddStepObserver(ObserveSteps);
    r.Add({"press", "press PATH", 1, -1, nullptr, Press});
    r.Add({"stage", "stage next|previous", 1, 1,
           [](const ScriptLine& l) {
               // Stage treats every word but "next" as previous, so this check is what keeps a
               // typo from pressing the wrong button.
               return l.args[0] == "next" || l.args[0] == "previous"
                          ? std::string()
                          : "say next or previous, not " + Quoted(l.args[0]);
           },
           Stage});
    r.Add({"expect-stage", "expect-stage N", 1, 1,
           [](const ScriptLine& l) {
               int n = 0;
               return ParseStage(l.args[0], n) ? std::string() : "N must be a stage number from 1";
           },
           ExpectStage});
    r.Add({"expect-event", "expect-event TAG", 1, 1, nullptr, ExpectEvent});
    r.Add({"expect-progress", "expect-progress LEVEL locked|open|won|0|1|2", 2, 2,
           [](const ScriptLine& l) { return ProgressProblem(l.args[1]); }, ExpectProgress});
    // At least two words, a path and a state, are required, which guarantees ExpectMachine a space
    // to split at. There is no upper limit because both may hold spaces.
    r.Add({"expect-machine", "expect-machine PATH[#MACHINE] STATE (or \"STATE\" when it holds spaces)", 2, -1, nullptr,
           ExpectMachine});
}

}  // namespace escape::script
