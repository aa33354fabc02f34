/*
 * Gives script steps their access to a run: object lookup, screen points, taps, waiting and
 * failure messages. Anything that takes time goes through RunFrames, which calls the host's frame
 * function and remembers when the run has ended. Taps turn a path or world point into a screen
 * point and feed the run's input.
 */
#include "app/script/step_context.h"

#include "engine/core/camera.h"
#include "engine/core/run.h"

namespace escape::script {

StepContext::StepContext(RunContext& run, ScriptHost host, const std::vector<ScreenPointFinder>& finders)
    : run_(run), host_(std::move(host)), finders_(finders) {}

// Once a frame reports the end, ended_ stays set and the host's frame function is not called
// again.
bool StepContext::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        if (ended_ || !host_.frame || !host_.frame()) {
            ended_ = true;
            return Fail("the run ended before the step did");
        }
    }
    return true;
}

bool StepContext::WaitSeconds(double seconds) {
    double until = run_.GetTime().unscaledTime + seconds;
    do {
        if (!RunFrames(1)) return false;
    } while (run_.GetTime().unscaledTime + 1e-9 < until);
    // Ten frames of 0.1 s sum to 0.9999999999999999 in doubles; the slack of 1e-9 keeps a wait of
    // 1 s from taking an eleventh.
    return true;
}

SceneObject* StepContext::Find(std::string_view path) const {
    SceneObject* o = FindAny(path);
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

SceneObject* StepContext::FindAny(std::string_view path) const {
    // "/Room/Box/Lid" and "Room/Box/Lid" are the same path: root name "Room", then "Box/Lid" below
    // it. Without a slash the whole path is the root name.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    SceneObject* inactiveMatch = nullptr;
    for (SceneObject* root : run_.Objects().RootObjects()) {
        if (root->Name() != rootName) continue;
        SceneObject* found = rest.empty() ? root : root->FindChild(rest);
        if (!found) continue;
        if (found->ActiveInHierarchy()) return found;  // an active match wins over an inactive twin
        // Several roots may share a name, so the first inactive match is only kept in reserve
        // while the search goes on.
        if (!inactiveMatch) inactiveMatch = found;
    }
    return inactiveMatch;
}

std::optional<Vec2> StepContext::ScreenPointOf(SceneObject& object) const {
    // Later finders (added by the layers above) are asked first.
    for (auto it = finders_.rbegin(); it != finders_.rend(); ++it) {
        if (auto p = (*it)(object)) return p;
    }
    return std::nullopt;
}

std::optional<Vec2> StepContext::ScreenPointOfWorld(Vec3 world) const {
    Camera* cam = Camera::Main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint(world).xy();
}

bool StepContext::TapScreen(Vec2 screen) {
    Input& input = run_.GetInput();
    input.PointerMove(0, screen);
    input.PointerDown(0, screen);
    // The frame between down and up gives the game a step with the finger on the screen.
    if (!RunFrames(1)) return false;
    input.PointerUp(0, screen);
    return RunFrames(1);
}

bool StepContext::TapWorld(Vec3 world) {
    auto p = ScreenPointOfWorld(world);
    if (!p) return Fail("there is no main camera to see the point");
    return TapScreen(*p);
}

// Uses FindAny rather than Find so that a missing object and an inactive one get different
// messages.
bool StepContext::TapObject(std::string_view path) {
    SceneObject* any = FindAny(path);
    if (!any) return Fail("found no object at \"" + std::string(path) + "\"");
    if (!any->ActiveInHierarchy()) return Fail("found \"" + std::string(path) + "\" inactive");
    auto p = ScreenPointOf(*any);
    if (!p) return Fail("found no screen point for \"" + std::string(path) + "\" (no main camera?)");
    return TapScreen(*p);
}

bool StepContext::SaveShot(const std::string& name) {
    if (!host_.shot) return Fail("this run takes no screenshots (give --shots DIR)");
    std::string why;
    if (!host_.shot(name, why)) return Fail(why.empty() ? "the screenshot could not be written" : why);
    return true;
}

bool StepContext::Fail(std::string message) {
    // The first reason stays: when RunFrames has recorded that the run ended, a later Fail from
    // the calling step does not cover it.
    if (failure_.empty()) failure_ = std::move(message);
    return false;
}

}  // namespace escape::script
