#pragma once
// A scene object: name, tag, active flag, a transform (a rect transform for
// UI objects), children through the transform, and components.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/core_fwd.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"

namespace escape {

struct ClassInfo;

class SceneObject : public Object {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Hidden objects are left out of hierarchy listings (debug dumps).
    bool Hidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform* GetTransform() const { return transform_; }
    RectTransform* GetRectTransform() const {
        return transform_ && transform_->IsRect() ? static_cast<RectTransform*>(transform_) : nullptr;
    }
    SceneObject* Parent() const;
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // A descendant by path of names ("a/b"), or nullptr.
    SceneObject* FindChild(std::string_view path) const;
    // The path of names from the top-level object ("Root/Child").
    std::string Path() const;

    SceneHandle Scene() const { return scene_; }

    // The component (an IObjectKeeper) that takes this object back instead
    // of its destruction (engine/core/object_keeper.h); none by default.
    void SetKeeper(Component* keeper) { keeper_ = Ref<Component>(keeper); }
    Component* Keeper() const { return keeper_.Get(); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Creates a registered component class by name; nullptr when the name is
    // unknown or not a component.
    Component* AddComponent(std::string_view className);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        }
        return out;
    }
    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->Parent()) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    Component* GetComponentByClass(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls the registered method `method` on every component that has it.
    // Returns true when at least one component received it.
    bool SendMessage(std::string_view method, std::span<const Value> args = {});

    ~SceneObject() override;

private:
    friend class ObjectStore;
    friend class Transform;
    SceneObject() = default;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasActiveInHierarchy);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool hidden_ = false;
    SceneHandle scene_ = 0;
    size_t indexInRun_ = 0;
    Transform* transform_ = nullptr;
    Ref<Component> keeper_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children()) {
        if (T* t = child->Owner()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->Children()) {
        for (T* t : child->Owner()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

namespace detail {
template <class C>
C* ComponentOn(SceneObject* object) {
    return object ? object->GetComponent<C>() : nullptr;
}
}  // namespace detail

}  // namespace escape
