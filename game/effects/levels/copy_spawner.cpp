/*
 * Hands out copies of a template and takes them back for reuse. SpawnCopy tries the most recently
 * kept copy first, resets it to the template and reissues it; only when no kept copy fits does it
 * clone a new one and register this spawner as its keeper. Keep stores a returned copy, inactive
 * and detached, and OnDestroy destroys whatever is still stored.
 */
#include "game/effects/levels/copy_spawner.h"

#include <typeinfo>

#include "engine/anim/animator.h"
#include "engine/core/clone.h"
#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

namespace escape {

namespace {

// Whether `copy` still has the template's shape: the same components and
// children all the way down (a template changed since is copied anew).
bool SameShape(const SceneObject& original, const SceneObject& copy) {
    const auto& a = original.Components();
    const auto& b = copy.Components();
    if (a.size() != b.size()) return false;
    // Components are paired by position and exact runtime type, so the same set in another order
    // counts as a different shape.
    for (size_t i = 0; i < a.size(); ++i) {
        if (typeid(*a[i]) != typeid(*b[i])) return false;
    }
    const auto& ac = original.GetTransform()->Children();
    const auto& bc = copy.GetTransform()->Children();
    if (ac.size() != bc.size()) return false;
    for (size_t i = 0; i < ac.size(); ++i) {
        if (!SameShape(*ac[i]->Owner(), *bc[i]->Owner())) return false;
    }
    return true;
}

// What the spawners, the copies' behaviours and their animations change,
// set back to the template's.
void Restore(const SceneObject& original, SceneObject& copy, bool root) {
    // Only what is listed here is reset. A behaviour that changes anything else on its copy must
    // reset it itself or have it added here, or the change can carry over to the next spawn.
    const Transform* from = original.GetTransform();
    Transform* to = copy.GetTransform();
    to->SetLocalPosition(from->LocalPosition());
    to->SetLocalRotation(from->LocalRotation());
    to->SetLocalScale(from->LocalScale());
    if (auto* a = original.GetComponent<SpriteRenderer>()) {
        if (auto* b = copy.GetComponent<SpriteRenderer>()) {
            b->sprite = a->sprite;
            b->color = a->color;
            b->flipX = a->flipX;
            b->flipY = a->flipY;
            b->sortingLayerName = a->sortingLayerName;
            b->sortingOrder = a->sortingOrder;
        }
    }
    if (auto* animator = copy.GetComponent<Animator>()) animator->Rewind();
    // The root's active state is left to SpawnCopy, which sets it as its last step.
    if (!root) copy.SetActive(original.ActiveSelf());
    const auto& children = from->Children();
    // Children are paired by index, which relies on SameShape having found equal child counts at
    // every level.
    for (size_t i = 0; i < children.size(); ++i) Restore(*children[i]->Owner(), *to->GetChild(i)->Owner(), false);
}

}  // namespace

SceneObject* CopySpawner::SpawnCopy(const SceneObject* original, Transform* parent) {
    if (!original || original->IsDestroyRequested()) return nullptr;
    ObjectStore& objects = RunContext::Current().Objects();
    // Entries that are gone, about to go or of an old shape are dropped until one fits, so a
    // single spawn may empty the list.
    while (!kept_.empty()) {
        SceneObject* copy = kept_.back().Get();
        kept_.pop_back();
        if (!copy || copy->IsDestroyRequested()) continue;
        if (!SameShape(*original, *copy)) {
            objects.Destroy(copy);
            continue;
        }
        copy->SetHidden(false);
        Restore(*original, *copy, true);
        copy->GetTransform()->SetParent(parent, false);
        if (!parent) objects.SetObjectScene(copy, RunContext::Current().Scenes().Active().handle);
        objects.Renew(copy);
        // Activation comes last, so the copy is already restored, placed and renewed when it
        // becomes active.
        copy->SetActive(original->ActiveSelf());
        return copy;
    }
    SceneObject* copy = CloneObject(original, parent, false);
    // The keeper is set once, at cloning; a reused copy is not given it again, and IsOwnCopy tests
    // this same link.
    if (copy) copy->SetKeeper(this);
    return copy;
}

bool CopySpawner::IsOwnCopy(const SceneObject* object) const { return object && object->Keeper() == this; }

void CopySpawner::Keep(SceneObject& copy) {
    copy.SetActive(false);
    // Detaching takes the copy out of the old parent's child list, which matters to code that
    // counts or indexes those children, as Spawn_Level23 does.
    copy.GetTransform()->SetParent(nullptr, false);
    copy.SetHidden(true);
    if (kept_.capacity() == 0) kept_.reserve(16);
    kept_.emplace_back(&copy);
}

void CopySpawner::OnDestroy() {
    // The kept copies go with their spawner (this one is going, so they are not kept again).
    ObjectStore& objects = RunContext::Current().Objects();
    for (const Ref<SceneObject>& ref : kept_) {
        if (SceneObject* copy = ref.Get()) objects.Destroy(copy);
    }
    kept_.clear();
}

}  // namespace escape
