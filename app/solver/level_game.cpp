/*
 * Plays one level for a search: it boots the level, applies an action as a script step, runs
 * frames until the scene is at rest and gives the state as text. Reset must succeed first, since
 * the other methods use the run it makes. Expand replays each path in a forked copy and tries
 * every next action in a copy of that copy, so the caller's game does not move. Their answers are
 * framed strings, whose fields must be written and read in the same order.
 */
#include "app/solver/level_game.h"

#include <algorithm>

#include "app/solver/forked_call.h"
#include "app/solver/level_probe.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/fsm/state_machine.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"

namespace escape::solver {

// Remembers the win and game-over events until Frame turns them into an outcome. If both were
// raised, the win counts.
struct LevelGame::Ending {
    bool won = false;
    bool over = false;

    void OnWin(const std::string&, RZArgs) { won = true; }
    void OnOver(const std::string&, RZArgs) { over = true; }
    Outcome Result() const { return won ? Outcome::Won : over ? Outcome::Lost : Outcome::Playing; }
};

LevelGame::LevelGame(const script::StepRegistry& steps, Boot boot, std::vector<std::string> hudButtons,
                     QuietRule quiet, int jobs)
    : steps_(steps), boot_(std::move(boot)), hudButtons_(std::move(hudButtons)), quiet_(quiet), jobs_(std::max(1, jobs)) {}

LevelGame::~LevelGame() {
    if (run_) run_->NotifyQuit();
}

bool LevelGame::Reset(std::string& why) {
    // The old run is released before ending_ is replaced, because the handlers added for it hold a
    // pointer to the old Ending.
    if (run_) run_->NotifyQuit();
    run_.reset();
    ending_ = std::make_unique<Ending>();
    outcome_ = Outcome::Playing;
    run_ = boot_(why);
    if (!run_) return false;
    lastFrames_ = 0;
    auto& bus = RZEventManager::SP();
    bus.AddEvent(VTEvent::LevelWin, RZEventHandler::Bind<&Ending::OnWin>(ending_.get()), ending_.get());
    bus.AddEvent(VTEvent::GameOver, RZEventHandler::Bind<&Ending::OnOver>(ending_.get()), ending_.get());
    // Collected at the first successful boot and kept across later resets.
    if (allStates_.empty()) allStates_ = AllMachineStates(*run_);
    // States a machine passes through within a frame (entered, then left or
    // its object hidden) are seen as they are entered.
    for (StateMachine* m : run_->Objects().FindObjectsOfType<StateMachine>(true)) {
        // An entry reads like "Room/Door#Lock:Open". The prefix is copied into the handler, which
        // outlives this loop.
        std::string name = m->Owner()->Path() + "#" + m->FsmName() + ":";
        m->onStateEntered.Connect([this, name](StateMachine*, const std::string& state) { entered_.insert(name + state); });
    }
    if (!SettleDown()) {
        why = "the level did not come to rest after it loaded";
        return false;
    }
    return true;
}

// The outcome is read after the step, so an event raised within this frame already counts. Returns
// false once the run asks to quit, as a script host's frame function must.
bool LevelGame::Frame() {
    ++lastFrames_;
    run_->Step();
    for (std::string& state : ActiveMachineStates(*run_)) entered_.insert(std::move(state));
    outcome_ = ending_->Result();
    return !run_->QuitRequested();
}

bool LevelGame::SettleDown() {
    // A gauge keeps moving, so waiting for an unchanged state would not end; a fixed number of
    // frames is run instead, cut short by a win or loss.
    if (GaugeShown(*run_)) {
        for (int frame = 0; frame < quiet_.gaugeFrames && outcome_ == Outcome::Playing; ++frame) {
            if (!Frame()) return false;
        }
        return true;
    }
    std::string last = ObservedState(*run_, hudButtons_);
    int stable = 0;
    for (int frame = 0; frame < quiet_.maxFrames; ++frame) {
        if (!Frame()) return false;
        if (outcome_ != Outcome::Playing) return true;
        std::string now = ObservedState(*run_, hudButtons_);
        if (now == last) {
            // With stableFrames at 3, a state that changes in the first frame and then holds ends
            // the wait after the fourth.
            if (++stable >= quiet_.stableFrames) return true;
        } else {
            stable = 0;
            last = std::move(now);
        }
    }
    // A scene that never held still is accepted after maxFrames and only counted, so endless
    // motion does not stop the search.
    ++restless_;
    return true;
}

// The action must be exactly one script line. Its step is run directly, without the runner's
// argument check, so it has to be well formed.
bool LevelGame::Apply(const std::string& action, std::string& why) {
    script::Script parsed = script::SplitScript(action, "solver");
    if (parsed.lines.size() != 1) {
        why = "not one step: \"" + action + "\"";
        return false;
    }
    const script::ScriptLine& line = parsed.lines.front();
    const script::StepInfo* step = steps_.Find(line.step);
    if (!step) {
        why = "unknown step \"" + line.step + "\"";
        return false;
    }
    lastFrames_ = 0;
    script::ScriptHost host;
    // Frames the step runs itself go through Frame too, so states and outcomes that come up during
    // a tap are recorded.
    host.frame = [this] { return Frame(); };
    script::StepContext ctx(*run_, host, steps_.ScreenPointFinders());
    if (!step->run(ctx, line)) {
        why = ctx.Failure();
        return false;
    }
    // Starts the count again, so after a successful action lastFrames_ holds only the settling
    // frames, or 0 when the action ended the game.
    lastFrames_ = 0;
    if (outcome_ != Outcome::Playing) return true;
    // The comma expression sets the reason and yields false when settling was cut off.
    return SettleDown() || (why = "the run ended", false);
}

std::vector<std::string> LevelGame::Actions() {
    if (outcome_ != Outcome::Playing) return {};
    return PlayerActions(*run_, hudButtons_);
}

// All won games share one state and all lost ones another, whatever the scene looks like.
std::string LevelGame::State() {
    switch (outcome_) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        default:
            // Racing a gauge, the moment is part of what the player faces: the
            // same bar a tap later is not the same state (the drain has moved on).
            if (GaugeShown(*run_)) return ObservedState(*run_, hudButtons_) + "\nat frame " + std::to_string(run_->GetTime().frameCount);
            return ObservedState(*run_, hudButtons_);
    }
}

namespace {

int OutcomeCode(Outcome o) { return static_cast<int>(o); }

// A code that is neither Won nor Lost reads as Playing.
Outcome OutcomeOf(long long code) {
    return code == OutcomeCode(Outcome::Won) ? Outcome::Won : code == OutcomeCode(Outcome::Lost) ? Outcome::Lost
                                                                                               : Outcome::Playing;
}

}  // namespace

// Runs inside a forked copy, where changes to members are lost on exit. Everything the caller
// needs is therefore written out, including whether this action raised restless_.
std::string LevelGame::TryHere(const std::string& action) {
    size_t restlessBefore = restless_;
    std::string why;
    bool ok = Apply(action, why);
    WireWriter w;
    w.Put(ok ? 1 : 0).Put(why).Put(ok ? State() : std::string()).Put(OutcomeCode(outcome_));
    w.Put(TakeEnteredStates()).Put(restless_ > restlessBefore ? 1 : 0);
    return w.Take();
}

// Starts from where the game stood when it was copied and replays the path. A failed replay writes
// only 0 and the reason, and Expand then reads no further fields.
std::string LevelGame::ExpandHere(const std::vector<std::string>& path) {
    WireWriter w;
    std::string why;
    for (const std::string& action : path) {
        if (!Apply(action, why)) {
            w.Put(0).Put("replaying \"" + action + "\" failed: " + why);
            return w.Take();
        }
    }
    // Taking the entered states here also clears them, so each copy forked below reports only
    // those its own action brought about.
    w.Put(1).Put("").Put(State()).Put(TakeEnteredStates());
    std::vector<std::string> actions = Actions();
    std::vector<std::function<std::string()>> work;
    for (const std::string& action : actions) work.push_back([this, &action] { return TryHere(action); });
    // Runs one copy at a time; the parallel work comes from Expand, which passes jobs_.
    std::vector<ForkedAnswer> answers = CallForked(work);
    w.Put(static_cast<long long>(actions.size()));
    // The flag says whether the copy came back at all; whether the action worked is inside its
    // text.
    for (size_t i = 0; i < actions.size(); ++i) w.Put(actions[i]).Put(answers[i].ok ? 1 : 0).Put(answers[i].ok ? answers[i].text : answers[i].why);
    return w.Take();
}

std::vector<Expansion> LevelGame::Expand(const std::vector<std::vector<std::string>>& paths) {
    std::vector<std::function<std::string()>> work;
    // The path is captured by reference, which holds because CallForked finishes before paths goes
    // away.
    for (const std::vector<std::string>& path : paths) work.push_back([this, &path] { return ExpandHere(path); });
    std::vector<ForkedAnswer> answers = CallForked(work, jobs_);
    std::vector<Expansion> out(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        Expansion& e = out[i];
        if (!answers[i].ok) {
            e.why = "expanding a state failed: " + answers[i].why;
            continue;
        }
        WireReader r(answers[i].text);
        long long ok = 0, count = 0;
        bool read = r.Get(ok) && r.Get(e.why);
        if (read && ok) read = r.Get(e.state) && r.Get(e.entered) && r.Get(count);
        for (long long a = 0; read && ok && a < count; ++a) {
            Tried t;
            long long copied = 0;
            std::string answer;
            read = r.Get(t.action) && r.Get(copied) && r.Get(answer);
            if (!read) break;
            // The copy was lost, so the third field is the reason and not a framed answer; the try
            // is kept with its other fields at their defaults.
            if (!copied) {
                t.why = answer;
            } else {
                WireReader tr(answer);
                long long applied = 0, outcome = 0, restless = 0;
                read = tr.Get(applied) && tr.Get(t.why) && tr.Get(t.state) && tr.Get(outcome) && tr.Get(t.entered) &&
                       tr.Get(restless);
                t.ok = applied != 0;
                t.outcome = OutcomeOf(outcome);
                // The copy's own counter ended with it, so the flag is added to this process's
                // count.
                if (restless) ++restless_;
            }
            e.tried.push_back(std::move(t));
        }
        if (!read) {
            // Drops whatever was read so far, so a half-read expansion is not taken for a full
            // one.
            e = Expansion{};
            e.why = "a copy of the run answered in a form not understood";
            continue;
        }
        // Stays false after a failed replay, with the reason already in e.why.
        e.ok = ok != 0;
    }
    return out;
}

// Hands over the states entered since the last call and starts a new collection.
std::vector<std::string> LevelGame::TakeEnteredStates() {
    std::vector<std::string> out(entered_.begin(), entered_.end());
    entered_.clear();
    return out;
}

}  // namespace escape::solver
