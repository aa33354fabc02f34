// The steps every script has.
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/script/numbers.h"
#include "app/script/step_registry.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape::script {

namespace {

// One step waits at most an hour of game time (at 60 frames a second): a
// script that asks for more is a typing error, and would never end.
constexpr int kMaxStepFrames = 60 * 60 * 60;
constexpr double kMaxStepSeconds = 60 * 60;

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

    r.Add({"expect-scene", "expect-scene NAME", 1, 1, nullptr, [](StepContext& ctx, const ScriptLine& l) {
               const std::string& active = ctx.Run().Scenes().Active().name;
               if (active == l.args[0]) return true;
               return ctx.Fail(active.empty() ? "found no scene loaded" : "found the scene \"" + active + "\"");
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
