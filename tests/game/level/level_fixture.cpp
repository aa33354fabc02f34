/*
 * Builds a small game on disk for a test and runs it frame by frame. The constructor fills a
 * temporary asset folder, Open adds the scene file and starts a run on it, and stepping and
 * tapping then drive that run. Resource files are written before Open, and whatever steps, taps or
 * looks up objects needs Open first, because the run does not exist until then. The event log
 * hooks into the current run's event manager and keeps what was raised as text and as arguments.
 * The JSON helpers only build values, which Open writes out as the scene.
 */
#include "tests/game/level/level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/types/all_types.h"
#include "engine/core/camera.h"
#include "engine/render/sprite.h"
#include "game/audio/rz_audio_services.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/ui/rz_director_ui.h"
#include "tests/engine/audio/audio_test_files.h"
#include "tests/support/files.h"

namespace leveltest {

using namespace escape;
using nlohmann::json;

namespace {
// The launch class named in the engine config written by the fixture. It does nothing at startup,
// so it adds nothing of its own to the level under test.
struct QuietLaunch : RZLaunchApp {
    void StartUp() override {}
};

// The text form is what expected event lines are written in: the int 3 gives 3, a string keeps its
// quotes, and the float 1.5 gives 1.500000. The sprite test comes before the one for objects in
// general, so that a sprite is reported by its own word.
std::string Describe(const RZArg& a) {
    const auto& raw = a.Raw();
    if (a.IsNull()) return "null";
    if (a.IsBool()) return a.AsBool() ? "true" : "false";
    if (a.IsInt()) return std::to_string(a.AsInt());
    if (a.IsFloat()) return std::to_string(a.AsFloat());
    if (a.IsString()) return "\"" + a.AsString() + "\"";
    if (auto sprite = a.AsResource<Sprite>()) return "sprite";
    if (std::holds_alternative<Ref<Object>>(raw)) return "object";
    return "?";
}
}  // namespace

EventLog::EventLog(std::vector<std::string> tags) : tags_(std::move(tags)) {
    // One handler serves every tag and is registered with this object's address, so the log must
    // stay where it is for as long as it is subscribed.
    for (const std::string& tag : tags_) RZEventManager::SP().AddEvent<&EventLog::onEvent>(tag, this);
}

EventLog::~EventLog() {
    // A log may outlive its run. Without a current run there is no event manager to unsubscribe
    // from, so the call is skipped.
    if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
}

void EventLog::onEvent(const std::string& tag, RZArgs args) {
    std::string line = tag + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + Describe(args[i]);
    lines_.push_back(line + ")");
    // There is one entry per tag, overwritten at each raise. The arguments are copied into it so
    // that they can be read after the raise is over.
    auto it = std::find_if(last_.begin(), last_.end(), [&](auto& e) { return e.first == tag; });
    if (it == last_.end()) it = last_.insert(last_.end(), {tag, {}});
    it->second.assign(args.begin(), args.end());
}

// The reference points into the log and holds only until the next raise or Clear. A tag raised
// without arguments and a tag never raised both give an empty list.
const std::vector<RZArg>& EventLog::LastArgs(const std::string& tag) const {
    static const std::vector<RZArg> none;
    for (auto& e : last_) {
        if (e.first == tag) return e.second;
    }
    return none;
}

void EventLog::Clear() {
    lines_.clear();
    last_.clear();
}

LevelFixture::LevelFixture() {
    RegisterAllTypes();
    RZLaunchRegistry::Register<QuietLaunch>("LevelTests", "QuietLaunch");
    // The assembly and launch class names must match the registration above, or the config would
    // point to a class that was not registered.
    assets_.Write("Resources/RZEngineConfig.json",
                  R"({"m_ReferenceResolution": [1080, 1920], "m_AssemblyName": "LevelTests",
                      "m_LaunchClassName": "QuietLaunch", "m_UseEventSystem": true})");
    assets_.Write("Resources/RZUICanvas.json", escape::testing::ReadShipped("Resources/RZUICanvas.json"));
    assets_.Write("Resources/FsmGlobals.json", escape::testing::ReadShipped("Resources/FsmGlobals.json"));
    assets_.Write("Resources/Sprites/White.png", escape::testing::ReadShipped("Resources/Sprites/Test/White.png"));
}

// Ends the run while the asset folder it was started on still exists.
LevelFixture::~LevelFixture() { run_.reset(); }

void LevelFixture::WriteResource(const std::string& path, const std::string& text) const {
    assets_.Write("Resources/" + path, text);
}

void LevelFixture::WriteResource(const std::string& path, const std::vector<uint8_t>& bytes) const {
    assets_.Write("Resources/" + path, bytes);
}

void LevelFixture::WriteSound(const std::string& name, double seconds) const {
    // The length is given in samples at 8000 a second, so 0.5 seconds makes 4000 samples. A
    // fraction of a sample is cut off.
    WriteResource("Sfx/" + name + ".wav", testing_audio::MakeWav(8000, 1, 16, static_cast<uint32_t>(seconds * 8000)));
}

RunContext& LevelFixture::Open(const JsonList& objects) {
    json all = json::array({{{"name", "Main Camera"},
                             {"tag", "MainCamera"},
                             {"position", {0, 0, -10}},
                             {"components", {{{"class", "Camera"}}}}}});
    for (const json& o : objects) all.push_back(o);
    assets_.Write("Scenes/Level.json", json{{"objects", all}}.dump());
    RunOptions o;
    o.assetsDir = assets_.Root();
    o.dataDir = assets_ / "data";
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    run_ = std::make_unique<RunContext>(o);
    // The services and the startup hook are installed on the finished run but before Start, so
    // that they are in place when the game starts.
    InstallGameUiServices(*run_);
    InstallGameAudioServices(*run_);
    RZDirector::InstallStartupHook(*run_);
    EXPECT_TRUE(run_->Start("Level"));
    return *run_;
}

RunContext& LevelFixture::Boot(const JsonList& objects) {
    Open(objects);
    run_->Step();
    // The scene loads in the frame just run, so a load error can be seen only now. Open alone does
    // not check for one.
    EXPECT_EQ(run_->Scenes().LastLoadError(), "");
    return *run_;
}

void LevelFixture::Step(double seconds) { run_->Step(seconds); }

void LevelFixture::Advance(double seconds, double frame) {
    // The small slack absorbs rounding. Ten additions of 0.1 give slightly less than 1, so without
    // it Advance(1) would run an eleventh frame. A time that is no multiple of the frame is
    // rounded up: 0.25 runs three frames of 0.1.
    for (double t = 0; t < seconds - 1e-9; t += frame) run_->Step(frame);
}

void LevelFixture::Tap(float x, float y) {
    Camera* camera = RZDirector::SP() ? RZDirector::SP()->MainCamera() : nullptr;
    ASSERT_NE(camera, nullptr);
    // On the 1080 by 1920 screen the world origin lands at pixel (540, 960), and the point (3, 0)
    // at (840, 960).
    Vec3 screen = camera->WorldToScreenPoint(Vec3(x, y, 0));
    TapScreen(screen.x, screen.y);
}

void LevelFixture::TapScreen(float x, float y) {
    run_->GetInput().PointerDown(0, Vec2(x, y));
    // Press and release each get a frame of their own, so the game sees the finger down before it
    // sees it lifted.
    run_->Step();
    run_->GetInput().PointerUp(0, Vec2(x, y));
    run_->Step();
}

SceneObject* LevelFixture::Find(const std::string& name) const { return run_->Find(name); }

StateMachine* LevelFixture::Machine(const std::string& objectName) const {
    SceneObject* o = Find(objectName);
    return o ? o->GetComponent<StateMachine>() : nullptr;
}

std::string LevelFixture::StateOf(const std::string& objectName) const {
    StateMachine* m = Machine(objectName);
    // An unknown object, or one without a machine, gives this text instead of a crash, so a failed
    // comparison shows what went wrong.
    return m ? m->ActiveStateName() : "(no machine)";
}

Json MachineJson(const JsonList& states, const Json& extra) {
    // The extra fields are copied first, so a "class" or "states" among them is overwritten by the
    // lines below.
    Json m = extra;
    m["class"] = "StateMachine";
    m["states"] = Json(states);
    return m;
}

Json ObjectJson(const std::string& name, const JsonList& states, float x, float y, const JsonList& moreComponents) {
    Json components = Json::array();
    // The machine must stay the first component, because a test adds variables to it by index.
    components.push_back(MachineJson(states));
    components.push_back(Json{{"class", "BoxCollider2D"}, {"size", {2, 2}}});
    for (const Json& c : moreComponents) components.push_back(c);
    return Json{{"name", name}, {"position", {x, y, 0}}, {"components", components}};
}

Json StateJson(const std::string& name, const JsonList& actions, const Transitions& transitions) {
    Json t = Json::array();
    for (const auto& [event, to] : transitions) t.push_back(Json{{"event", event}, {"to", to}});
    return Json{{"name", name}, {"actions", Json(actions)}, {"transitions", t}};
}

std::vector<std::string> WarningsWith(const LogCapture& log, const std::string& fragment) {
    std::vector<std::string> out;
    for (const LogLine& line : log.Lines()) {
        // Everything above Info counts, so errors are returned along with warnings.
        if (line.level != LogLevel::Info && line.text.find(fragment) != std::string::npos) out.push_back(line.text);
    }
    return out;
}

}  // namespace leveltest
