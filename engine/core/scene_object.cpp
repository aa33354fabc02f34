/*
 * Implements scene objects whose place in the tree is kept by their Transform: parent and child
 * queries go through it and return the owner of the transform found. An object counts as active
 * when its own flag and those of its ancestors are set, and the run's ObjectStore is told only
 * when that combined value changes. Both ways of adding a component end in Attach, which takes
 * ownership and informs the store.
 */
#include "engine/core/scene_object.h"

#include "engine/core/class_registry.h"
#include "engine/core/run.h"

namespace escape {

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->Parent()) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    // Under an inactive parent, SetActive(true) changes the flag but `was` and `now` are both
    // false, so nothing is sent.
    if (was != now && !IsDestroyRequested()) RunContext::Current().Objects().OnActiveChanged(this, now);
}

// The caller passes the state from before the move, because the old ancestors can no longer be
// reached from here.
void SceneObject::OnParentChanged(bool wasActiveInHierarchy) {
    ObjectStore& objects = RunContext::Current().Objects();
    // An object moved to the top level keeps the scene it had.
    if (SceneObject* p = Parent()) objects.SetObjectScene(this, p->Scene());
    bool now = ActiveInHierarchy();
    if (wasActiveInHierarchy != now && !IsDestroyRequested()) objects.OnActiveChanged(this, now);
}

SceneObject* SceneObject::Parent() const {
    Transform* p = transform_ ? transform_->Parent() : nullptr;
    return p ? p->Owner() : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    transform_->SetParent(parent ? parent->GetTransform() : nullptr, worldPositionStays);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    Transform* t = transform_->Find(path);
    return t ? t->Owner() : nullptr;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    // Each step puts a name in front: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
    for (SceneObject* p = Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    // Added to an object that is going: it goes with it and is never updated.
    raw->destroyRequested_ = destroyRequested_;
    components_.push_back(std::move(component));
    RunContext::Current().Objects().OnAttached(raw);
}

Component* SceneObject::AddComponent(std::string_view className) {
    const ClassInfo* info = ClassRegistry::Global().Find(className);
    if (!info || !info->create) return nullptr;
    std::unique_ptr<Object> object = info->create();
    auto* component = dynamic_cast<Component*>(object.get());
    if (!component) return nullptr;
    // Released only after the cast has succeeded, so an object of the wrong kind is still freed by
    // the unique_ptr.
    object.release();
    Attach(std::unique_ptr<Component>(component));
    return component;
}

Component* SceneObject::GetComponentByClass(std::string_view className) const {
    const ClassInfo* wanted = ClassRegistry::Global().Find(className);
    if (!wanted) return nullptr;
    for (auto& c : components_) {
        if (c->IsDestroyRequested()) continue;
        const ClassInfo* info = ClassRegistry::Global().ClassOf(*c);
        if (info && info->IsA(*wanted)) return c.get();
    }
    return nullptr;
}

namespace detail {
Object* ComponentByClass(SceneObject* object, const std::string& className) {
    return object ? object->GetComponentByClass(className) : nullptr;
}
}  // namespace detail

bool SceneObject::SendMessage(std::string_view method, std::span<const Value> args) {
    bool any = false;
    // Calls may add components; walk by index over those present now.
    size_t n = components_.size();
    // Components added by a call lie past `n` and do not get this message. The second bound covers
    // a list that has become shorter.
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyRequested()) continue;
        if (ClassRegistry::Global().Invoke(*c, method, args)) any = true;
    }
    return any;
}

}  // namespace escape
