#include "game/effects/levels/zi_spawners.h"

#include "engine/anim/animator.h"
#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/rz_utility.h"
#include "game/effects/effects_random.h"
#include "game/effects/levels/level_helpers.h"

namespace escape {

void Zi_8Level::OnStart() { play(); }

void Zi_8Level::play() {
    if (Owner()->Name() == "sc_sw8_zi") StartRoutine(Shuffle(), "Shuffle");
}

Routine Zi_8Level::Shuffle() {
    for (;;) {
        co_await WaitSeconds(0.3);
        Transform* tf = GetTransform();
        if (ziList.empty()) {
            for (Transform* child : tf->Children()) ziList.push_back(SpriteOf(child->Owner()));
            continue;
        }
        for (Transform* child : tf->Children()) {
            // Children added since the list was filled keep their picture.
            if (ziList.empty()) break;
            const size_t i = static_cast<size_t>(EffectsRandomInt(0, static_cast<int>(ziList.size())));
            SetSpriteOf(child->Owner(), ziList[i]);
            ziList.erase(ziList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void Zi_Level10::OnStart() {
    SceneObject* template_ = Owner()->FindChild("sc_sw10_bszm");
    Item = template_ ? template_->GetTransform() : nullptr;
    StartRoutine(Write(), "Write");
}

Routine Zi_Level10::Write() {
    h = EffectsRandomInt(5, 10);
    int i = 0;
    for (;;) {
        co_await WaitSeconds(0.5);
        Transform* item = Item.Get();
        if (!item) co_return;
        const Vec3 at = item->LocalPosition();
        if (SceneObject* copy = SpawnCopy(item->Owner(), GetTransform()))
            copy->GetTransform()->SetLocalPosition({at.x + static_cast<float>(i) * 0.15f, at.y - static_cast<float>(s) * 0.16f, 0});
        if (i == h) {
            const int before = s;
            s += 1;
            if (before == 4) {
                s = 0;
                Transform* tf = GetTransform();
                for (size_t c = 1; c < tf->ChildCount(); ++c) DestroyAtFrameEnd(tf->GetChild(c)->Owner());
            }
        }
        i += 1;
        if (i > h) {
            h = EffectsRandomInt(5, 10);
            i = 0;
        }
    }
}

void ZiSpawner::OnStart() {
    Transform* tf = GetTransform();
    for (size_t c = 0; c < sprite.size() && c < tf->ChildCount(); ++c) sprite[c] = SpriteOf(tf->GetChild(c)->Owner());
    SceneObject* template_ = Owner()->FindChild("sc_sw8_zi1");
    item = template_ ? template_->GetTransform() : nullptr;
}

void ZiSpawner::startSpawn() { StartRoutine(Spawning(), "Spawn"); }

namespace {

// A copy at rest, drawn as a sheet the same size as `top` in the same place,
// with an opaque tint: `top`, drawn later, hides it.
bool Buries(const SceneObject& top, const SceneObject& below) {
    const Transform* a = top.GetTransform();
    const Transform* b = below.GetTransform();
    if (a->LocalPosition() != b->LocalPosition() || a->LocalRotation() != b->LocalRotation() ||
        a->LocalScale() != b->LocalScale())
        return false;
    const auto* ra = top.GetComponent<SpriteRenderer>();
    const auto* rb = below.GetComponent<SpriteRenderer>();
    if (!ra || !rb || !ra->sprite || !rb->sprite) return false;
    return ra->color == rb->color && ra->color.a >= 1 && ra->sortingOrder == rb->sortingOrder &&
           ra->sortingLayerName == rb->sortingLayerName && ra->flipX == rb->flipX && ra->flipY == rb->flipY &&
           ra->sprite->Size() == rb->sprite->Size() && ra->sprite->pivot == rb->sprite->pivot;
}

bool AtRest(const SceneObject& copy) {
    const auto* animator = copy.GetComponent<Animator>();
    return animator && animator->AtRest();
}

}  // namespace

void ZiSpawner::RetireBuried() {
    // Level 11's sheets all end their flight in one place, the newest on top
    // (copies are drawn in the order they were handed out), and differ only in
    // what is written on them: a sheet under a later one is out of sight and
    // goes back to the pool, so the printer keeps a few copies however long
    // it prints. The sheet's soft outline is then drawn over the heap once,
    // not over the sheets below it.
    Transform* tf = GetTransform();
    const SceneObject* top = nullptr;
    for (size_t c = tf->ChildCount(); c-- > 0;) {
        SceneObject* copy = tf->GetChild(c)->Owner();
        if (!IsOwnCopy(copy) || copy->IsDestroyRequested() || !copy->ActiveSelf() || !AtRest(*copy)) continue;
        if (!top) {
            top = copy;
        } else if (Buries(*top, *copy)) {
            DestroyAtFrameEnd(copy);
        }
    }
}

Routine ZiSpawner::Spawning() {
    for (;;) {
        RetireBuried();
        if (Transform* t = item.Get()) {
            if (SceneObject* copy = SpawnCopy(t->Owner(), GetTransform())) {
                SetSpriteOf(copy, sprite[static_cast<size_t>(EffectsRandomInt(0, 7))]);
                copy->SetActive(true);
            }
        }
        co_await WaitSeconds(0.4);
    }
}

void ZZZ_Level14::StartCon() { StartRoutine(Snoring(), "Snore"); }

Routine ZZZ_Level14::Snoring() {
    co_await WaitSeconds(0.2);
    for (;;) {
        SpawnCopy(zzz.Get(), parent.Get());
        co_await WaitSeconds(0.3);
        co_await WaitSeconds(0.2);
    }
}

void ZZZ_Level14::StopCon() {
    StopAllRoutines();
    Transform* p = parent.Get();
    if (!p) return;
    auto& objects = RunContext::Current().Objects();
    while (p->ChildCount() > 0) objects.DestroyImmediate(p->GetChild(p->ChildCount() - 1)->Owner());
}

}  // namespace escape
