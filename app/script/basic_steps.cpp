// The steps every script has.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/script/numbers.h"
#include "app/script/step_registry.h"
#include "engine/core/camera.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape::script {

namespace {

// One step waits at most an hour of game time (at 60 frames a second): a
// script that asks for more is a typing error, and would never end.
constexpr int kMaxStepFrames = 60 * 60 * 60;
constexpr double kMaxStepSeconds = 60 * 60;
// Beyond this a scene asked for is not coming (ten seconds at 60 frames a second).
constexpr int kSceneLoadFrames = 600;

bool ParseCount(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= kMaxStepFrames;
}

bool ParseSeconds(const std::string& s, double& out) {
    return ParseDecimal(s, out) && out >= 0 && out <= kMaxStepSeconds;
}

// A shot is written inside the shots folder: a plain file name only.
bool IsPlainFileName(const std::string& s) {
    if (s.empty() || s.front() == '.' || s.size() > 100) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

struct KeyName {
    const char* name;
    Key key;
};
constexpr KeyName kKeys[] = {{"escape", Key::Escape}, {"back", Key::Back},   {"space", Key::Space},
                             {"return", Key::Return}, {"left", Key::Left},   {"right", Key::Right},
                             {"up", Key::Up},         {"down", Key::Down}};

const KeyName* FindKey(const std::string& name) {
    for (const auto& k : kKeys) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

// swipe PATH by DX DY: the path is everything before the last three words.
struct SwipeArgs {
    std::string path;
    Vec2 by;
};

std::optional<SwipeArgs> ParseSwipe(const ScriptLine& l) {
    const size_t n = l.args.size();
    if (n < 4 || l.args[n - 3] != "by") return std::nullopt;
    SwipeArgs out;
    if (!ParseDecimal(l.args[n - 2], out.by.x) || !ParseDecimal(l.args[n - 1], out.by.y)) return std::nullopt;
    const size_t cut = l.rest.rfind(" by ");
    out.path = l.rest.substr(0, cut);
    while (!out.path.empty() && (out.path.back() == ' ' || out.path.back() == '\t')) out.path.pop_back();
    return out;
}

// A finger drawn across the screen: down on the object, moved evenly, then
// held still before it lifts, so what it drags ends where it was taken and
// does not fling on.
constexpr int kSwipeFrames = 20;
constexpr int kSwipeHoldFrames = 10;

bool Swipe(StepContext& ctx, const ScriptLine& l) {
    const SwipeArgs a = *ParseSwipe(l);
    SceneObject* o = ctx.FindAny(a.path);
    if (!o) return ctx.Fail("found no object at \"" + a.path + "\"");
    if (!o->ActiveInHierarchy()) return ctx.Fail("found \"" + a.path + "\" inactive");
    std::optional<Vec2> from = ctx.ScreenPointOf(*o);
    if (!from) return ctx.Fail("found \"" + a.path + "\" with no screen point");
    Input& input = ctx.Run().GetInput();
    input.PointerDown(0, *from);
    if (!ctx.RunFrames(1)) return false;
    const Vec2 to = *from + a.by;
    for (int i = 1; i <= kSwipeFrames + kSwipeHoldFrames; ++i) {
        const float t = std::min(1.0f, static_cast<float>(i) / kSwipeFrames);
        input.PointerMove(0, *from + a.by * t);
        if (!ctx.RunFrames(1)) return false;
    }
    input.PointerUp(0, to);
    return ctx.RunFrames(1);
}

std::optional<Vec2> MainCameraPoint(SceneObject& object) {
    if (object.GetRectTransform()) return std::nullopt;  // UI objects: the UI layer's finder
    Camera* cam = Camera::Main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint(object.GetTransform()->Position()).xy();
}

}  // namespace

void RegisterBasicSteps(StepRegistry& r) {
    r.AddScreenPointFinder(MainCameraPoint);

    r.Add({"frames", "frames N", 1, 1,
           [](const ScriptLine& l) {
               int n = 0;
               return ParseCount(l.args[0], n)
                          ? std::string()
                          : "N must be a whole number of frames from 0 to " + std::to_string(kMaxStepFrames);
           },
           [](StepContext& ctx, const ScriptLine& l) {
               int n = 0;
               ParseCount(l.args[0], n);
               return ctx.RunFrames(n);
           }});

    r.Add({"wait", "wait SECONDS", 1, 1,
           [](const ScriptLine& l) {
               double s = 0;
               return ParseSeconds(l.args[0], s) ? std::string()
                                                 : "SECONDS must be a number from 0 to " +
                                                       std::to_string(static_cast<int>(kMaxStepSeconds));
           },
           [](StepContext& ctx, const ScriptLine& l) {
               double s = 0;
               ParseSeconds(l.args[0], s);
               return ctx.WaitSeconds(s);
           }});

    r.Add({"tap", "tap PATH", 1, -1, nullptr,
           [](StepContext& ctx, const ScriptLine& l) { return ctx.TapObject(l.rest); }});

    r.Add({"swipe", "swipe PATH by DX DY", 4, -1,
           [](const ScriptLine& l) {
               return ParseSwipe(l) ? std::string() : "the line must end in \"by DX DY\", two numbers of screen pixels";
           },
           Swipe});

    r.Add({"expect-scene", "expect-scene NAME", 1, 1, nullptr, [](StepContext& ctx, const ScriptLine& l) {
               const std::string& active = ctx.Run().Scenes().Active().name;
               if (active == l.args[0]) return true;
               return ctx.Fail(active.empty() ? "found no scene loaded" : "found the scene \"" + active + "\"");
           }});

    // A scene asked for (by a button, say) loads a frame or more later, a
    // transition in between takes a few more; a level's own steps begin the
    // frame it is there, as they do after the level step.
    r.Add({"wait-scene", "wait-scene NAME", 1, 1, nullptr, [](StepContext& ctx, const ScriptLine& l) {
               for (int frame = 0; frame < kSceneLoadFrames; ++frame) {
                   if (ctx.Run().Scenes().Active().name == l.args[0]) return true;
                   if (!ctx.RunFrames(1)) return false;
               }
               if (ctx.Run().Scenes().Active().name == l.args[0]) return true;
               return ctx.Fail("found the scene \"" + ctx.Run().Scenes().Active().name + "\" still active after " +
                               std::to_string(kSceneLoadFrames) + " frames");
           }});

    r.Add({"expect-active", "expect-active PATH", 1, -1, nullptr, [](StepContext& ctx, const ScriptLine& l) {
               SceneObject* o = ctx.FindAny(l.rest);
               if (!o) return ctx.Fail("found no object at \"" + l.rest + "\"");
               if (!o->ActiveInHierarchy())
                   return ctx.Fail(std::string("found it inactive") + (o->ActiveSelf() ? " (a parent is inactive)" : ""));
               return true;
           }});

    r.Add({"shot", "shot NAME", 1, 1,
           [](const ScriptLine& l) {
               return IsPlainFileName(l.args[0]) ? std::string()
                                                 : "NAME must be a plain file name (letters, digits, - _ .)";
           },
           [](StepContext& ctx, const ScriptLine& l) { return ctx.SaveShot(l.args[0]); }});

    r.Add({"key", "key escape|back|space|return|left|right|up|down", 1, 1,
           [](const ScriptLine& l) { return FindKey(l.args[0]) ? std::string() : "unknown key \"" + l.args[0] + "\""; },
           [](StepContext& ctx, const ScriptLine& l) {
               Key key = FindKey(l.args[0])->key;
               ctx.Run().GetInput().KeyDown(key);
               // The game's back button ends the game: then the key has done
               // what it does, and there is no frame left to release it in.
               if (!ctx.RunFrames(1)) return ctx.Run().QuitRequested();
               ctx.Run().GetInput().KeyUp(key);
               return ctx.RunFrames(1);
           }});

    r.Add({"log", "log TEXT", 0, -1, nullptr, [](StepContext&, const ScriptLine& l) {
               Log::Info("script: " + l.rest);
               return true;
           }});
}

}  // namespace escape::script
