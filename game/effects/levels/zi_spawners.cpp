#include "game/effects/levels/zi_spawners.h"

#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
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
        if (SceneObject* copy = Spawn(item->Owner(), GetTransform()))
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

Routine ZiSpawner::Spawning() {
    for (;;) {
        if (Transform* t = item.Get()) {
            if (SceneObject* copy = Spawn(t->Owner(), GetTransform())) {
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
        Spawn(zzz.Get(), parent.Get());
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
