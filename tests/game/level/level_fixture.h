#pragma once
// A level as the game runs it, for the tests of the game's state actions: a
// booted director (input module, UI canvas, 2D ray caster on the main camera,
// event bus, scheduler, audio manager), a scene "Level" made of the test's
// objects beside a main camera, and real frames (run.Step()). The main camera
// shows 100 screen pixels per world unit with the origin at the screen centre.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/fsm/state_machine.h"
#include "game/core/rz_arg.h"
#include "tests/support/temp_folder.h"

namespace leveltest {

// Lists are std::vector so that a list of one is never read as its element.
using Json = nlohmann::json;
using JsonList = std::vector<Json>;
using Transitions = std::vector<std::pair<std::string, std::string>>;  // event, state

// Every raise of the tags it listens to, as "Tag(arg, arg)".
class EventLog {
public:
    explicit EventLog(std::vector<std::string> tags);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // The arguments of the last raise of `tag` (empty when it was not raised).
    const std::vector<escape::RZArg>& LastArgs(const std::string& tag) const;
    void Clear();

private:
    void onEvent(const std::string& tag, escape::RZArgs args);
    std::vector<std::string> tags_;
    std::vector<std::string> lines_;
    std::vector<std::pair<std::string, std::vector<escape::RZArg>>> last_;
};

class LevelFixture {
public:
    LevelFixture();
    ~LevelFixture();

    // Writes a resource file into the run's assets before Boot (a path below Resources/).
    void WriteResource(const std::string& path, const std::string& text) const;
    void WriteResource(const std::string& path, const std::vector<uint8_t>& bytes) const;
    // Short silent sounds "Sfx/<name>" of `seconds`.
    void WriteSound(const std::string& name, double seconds) const;

    // Boots the run on the scene "Level" holding `objects` (and the main
    // camera); the scene loads and its machines start in the first frame.
    escape::RunContext& Open(const JsonList& objects);
    // Open, then that first frame.
    escape::RunContext& Boot(const JsonList& objects);
    escape::RunContext& Run() { return *run_; }

    // One frame of `seconds` (the fixed step when negative).
    void Step(double seconds = -1);
    // Frames of `frame` seconds until `seconds` have passed.
    void Advance(double seconds, double frame = 0.1);
    // A finger down and up over the world point (two frames).
    void Tap(float x, float y);
    // The same at a screen point in pixels.
    void TapScreen(float x, float y);

    escape::SceneObject* Find(const std::string& name) const;
    escape::StateMachine* Machine(const std::string& objectName) const;
    std::string StateOf(const std::string& objectName) const;

private:
    escape::testing::TempAssets assets_;
    std::unique_ptr<escape::RunContext> run_;
};

// A machine component for a scene file: its states, with optional extra fields.
Json MachineJson(const JsonList& states, const Json& extra = Json::object());
// An object with a machine, a 2-by-2 collider at (x, y) and optionally more components.
Json ObjectJson(const std::string& name, const JsonList& states, float x = 0, float y = 0,
                const JsonList& moreComponents = {});
// A state with its actions and its transitions.
Json StateJson(const std::string& name, const JsonList& actions = {}, const Transitions& transitions = {});

// The warnings of a log capture that contain `fragment`.
std::vector<std::string> WarningsWith(const escape::LogCapture& log, const std::string& fragment);

}  // namespace leveltest
