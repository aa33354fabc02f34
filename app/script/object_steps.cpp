/*
 * Registers four script steps that read a scene object and compare it with what the script
 * expects; the scene itself is left alone. expect-inactive and expect-sprite look the object up
 * with FindAny, so a hidden one is found too, while expect-state and expect-scale use Find, which
 * yields active ones only. A handler returns true when the expectation holds and otherwise returns
 * ctx.Fail, whose message the runner puts after the file and line.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/script/numbers.h"
#include "app/script/step_context.h"
#include "app/script/step_registry.h"
#include "engine/core/scene_object.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace escape::script {

namespace {

// The sprite an object shows: its UI image's (the override sprite first), else its sprite renderer's.
std::optional<std::shared_ptr<Sprite>> ShownSprite(const SceneObject& o) {
    // An Image settles the answer even when its active sprite is null. An empty optional means
    // nothing here could show a sprite; a null pointer inside it means a component that shows
    // none.
    if (const Image* image = o.GetComponent<Image>()) return image->ActiveSprite();
    if (const SpriteRenderer* renderer = o.GetComponent<SpriteRenderer>()) return renderer->sprite;
    return std::nullopt;
}

// A path that matches nothing fails as well, so a misspelt path cannot pass as inactive.
bool ExpectInactive(StepContext& ctx, const ScriptLine& line) {
    SceneObject* o = ctx.FindAny(line.rest);
    if (!o) return ctx.Fail("found no object at \"" + line.rest + "\"");
    if (o->ActiveInHierarchy()) return ctx.Fail("found it active");
    return true;
}

// PATH is everything before the last word, so it may hold spaces.
bool ExpectSprite(StepContext& ctx, const ScriptLine& line) {
    // For "Room/Old Door door_open" the cut is at 13, giving the path "Room/Old Door" and the
    // sprite "door_open". The sprite's own path therefore cannot hold a space.
    const size_t cut = line.rest.find_last_of(' ');
    const std::string path = line.rest.substr(0, cut);
    const std::string want = line.rest.substr(cut + 1);
    SceneObject* o = ctx.FindAny(path);
    if (!o) return ctx.Fail("found no object at \"" + path + "\"");
    auto shown = ShownSprite(*o);
    if (!shown) return ctx.Fail("found no image or sprite renderer on \"" + path + "\"");
    if (!*shown) return ctx.Fail("found it showing no sprite");
    if ((*shown)->path == want) return true;
    return ctx.Fail("found it showing \"" + (*shown)->path + "\"");
}

}  // namespace

// Steps that look at an object's state: its machine's active state, its
// scale, whether it is shown and the sprite it shows.
void RegisterObjectSteps(StepRegistry& r) {
    // These two take any number of words because a path with spaces counts as several arguments;
    // the two below index args and need exactly two.
    r.Add({"expect-inactive", "expect-inactive PATH", 1, -1, nullptr, ExpectInactive});
    r.Add({"expect-sprite", "expect-sprite PATH SPRITE", 2, -1, nullptr, ExpectSprite});
    r.Add({"expect-state", "expect-state PATH STATE", 2, 2, nullptr, [](StepContext& ctx, const ScriptLine& line) {
               SceneObject* o = ctx.Find(line.args[0]);
               StateMachine* m = o ? o->GetComponent<StateMachine>() : nullptr;
               if (!m) return ctx.Fail("no state machine on " + line.args[0]);
               if (m->ActiveStateName() != line.args[1]) return ctx.Fail("the state is " + m->ActiveStateName());
               return true;
           }});
    r.Add({"expect-scale", "expect-scale PATH X",
           2, 2,
           [](const ScriptLine& l) {
               float v = 0;
               return ParseDecimal(l.args[1], v) ? std::string() : "X must be a finite number";
           },
           [](StepContext& ctx, const ScriptLine& line) {
               SceneObject* o = ctx.Find(line.args[0]);
               if (!o) return ctx.Fail("no object " + line.args[0]);
               float want = 0;
               ParseDecimal(line.args[1], want);
               float got = o->GetTransform()->LocalScale().x;
               // Only the local x scale is compared. With 1.5 wanted, 1.5004 passes and 1.502
               // fails.
               if (std::abs(got - want) > 1e-3f) return ctx.Fail("the scale is " + std::to_string(got));
               return true;
           }});
}

}  // namespace escape::script
