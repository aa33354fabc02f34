/*
 * Duplicates a scene object in two passes. The first walks the subtree, creating objects and
 * components and recording which copy belongs to which original; the second copies the registered
 * fields and uses that record to redirect references. Both passes, and the attachment to a parent
 * or scene, run while the lifecycle is suspended, and the new root goes to ActivateLoaded after it
 * resumes.
 */
#include "engine/core/clone.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace escape {

namespace {

struct FieldsToCopy {
    Component* to;
    const Component* from;
    const ClassInfo* info;
};

class Cloner {
public:
    explicit Cloner(RunContext& run) : run_(run) {}

    // The object and its subtree, without field values yet (every copy must
    // exist before references can be pointed at them).
    SceneObject* CopyTree(const SceneObject& from, std::string name) {
        SceneObject* to = run_.CreateObject(std::move(name), from.GetRectTransform() != nullptr);
        copies_[&from] = to;
        // The component loop below skips transforms, since the new object already has its own. The
        // pair is therefore recorded here, or a field that refers to a transform in the subtree
        // would find no copy.
        copies_[from.GetTransform()] = to->GetTransform();
        to->SetTag(from.Tag());
        to->SetLayer(from.Layer());
        CopyPlacement(*from.GetTransform(), *to->GetTransform());
        for (const auto& c : from.Components()) {
            if (c->IsDestroyRequested() || dynamic_cast<const Transform*>(c.get())) continue;
            // For an unregistered subclass this is its nearest registered base, so the copy is
            // created as that base and CopyFields walks the same class.
            const ClassInfo* info = ClassRegistry::Global().ClassOf(*c);
            Component* copy = info && info->create ? to->AddComponent(info->name) : nullptr;
            if (!copy) {
                Log::Warning("clone: " + from.Name() + " keeps a component of a class data cannot create (" +
                             (info ? info->name : std::string("unregistered")) + "); the copy goes without it");
                continue;
            }
            copy->SetEnabled(c->Enabled());
            copies_[c.get()] = copy;
            fields_.push_back({copy, c.get(), info});
        }
        for (Transform* child : from.GetTransform()->Children()) {
            const SceneObject* original = child->Owner();
            if (original->IsDestroyRequested()) continue;
            SceneObject* copy = CopyTree(*original, original->Name());
            // CopyPlacement has already set the child's local values, so it is attached without
            // preserving its world position.
            copy->GetTransform()->SetParent(to->GetTransform(), false);
        }
        to->SetActive(from.ActiveSelf());
        return to;
    }

    void CopyFields() {
        ObjectRemap remap = [this](const Object* original) -> Object* {
            // A null answer means the object has no copy: it lies outside the subtree, or CopyTree
            // skipped it.
            auto it = copies_.find(original);
            return it == copies_.end() ? nullptr : it->second;
        };
        for (const FieldsToCopy& f : fields_) {
            // A ClassInfo lists just the fields registered on that class, so inherited ones are
            // reached by following base.
            for (const ClassInfo* c = f.info; c; c = c->base) {
                for (const FieldInfo& field : c->fields) {
                    if (field.copy) field.copy(*f.to, *f.from, remap);
                }
            }
        }
    }

private:
    static void CopyPlacement(const Transform& from, Transform& to) {
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        // The casts below rely on both transforms being rects.
        if (from.IsRect() && to.IsRect()) {
            const auto& a = static_cast<const RectTransform&>(from);
            auto& b = static_cast<RectTransform&>(to);
            b.anchorMin = a.anchorMin;
            b.anchorMax = a.anchorMax;
            b.pivot = a.pivot;
            b.anchoredPosition = a.anchoredPosition;
            b.sizeDelta = a.sizeDelta;
        }
    }

    RunContext& run_;
    std::unordered_map<const Object*, Object*> copies_;
    std::vector<FieldsToCopy> fields_;
};

}  // namespace

SceneObject* CloneObject(const SceneObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || original->IsDestroyRequested()) return nullptr;
    RunContext& run = RunContext::Current();
    ObjectStore& objects = run.Objects();
    Cloner cloner(run);
    SceneObject* root = nullptr;
    objects.SuspendLifecycle();
    root = cloner.CopyTree(*original, original->Name() + std::string(kCopySuffix));
    cloner.CopyFields();
    if (parent) {
        root->GetTransform()->SetParent(parent, worldPositionStays);
    } else {
        // With no parent to place it, the root is put into the active scene explicitly.
        objects.SetObjectScene(root, run.Scenes().Active().handle);
    }
    objects.ResumeLifecycle();
    objects.ActivateLoaded({root});
    return root;
}

}  // namespace escape
