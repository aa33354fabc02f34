/*
 * Keeps run-time descriptions of classes, found by name or by C++ type, and uses them to call
 * methods and copy objects. Descriptions link to their base, and searches for fields, methods and
 * ancestry walk that chain from the derived class upwards. ClassOf finds the closest description
 * for a live object, and both Invoke and CopyRegisteredObject start from it. The name map owns the
 * descriptions; the type map and the cache hold plain pointers into it.
 */
#include "engine/core/class_registry.h"

#include "engine/core/scene_object.h"

namespace escape {

// The nearest class wins, so a derived field hides a base field of the same name. The pointer
// leads into the class's own list, which registering that class again clears.
const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const auto& f : c->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const auto& m : c->methods) {
            if (m.name == methodName) return &m;
        }
    }
    return nullptr;
}

// Int and Float stand in for each other; other kinds have to match exactly.
bool MethodInfo::Accepts(ValueKind given) const {
    if (given == argument) return true;
    auto number = [](ValueKind k) { return k == ValueKind::Int || k == ValueKind::Float; };
    return number(given) && number(argument);
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        // Compares addresses, which works because Add keeps one description per name.
        if (c == &other) return true;
    }
    return false;
}

ClassRegistry& ClassRegistry::Global() {
    static ClassRegistry registry;
    return registry;
}

ClassInfo& ClassRegistry::Add(std::string name, std::type_index type) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        it = byName_.emplace(std::move(name), std::move(info)).first;
    }
    // A known name reuses its existing object, so pointers to it, such as the base links of
    // derived classes, stay valid.
    ClassInfo& info = *it->second;
    // Re-registration starts from a clean description.
    info.type = type;
    info.fields.clear();
    info.methods.clear();
    info.base = nullptr;
    byType_[type] = &info;
    // A new class may be a closer match for types resolved earlier, so cached answers are dropped,
    // null ones included.
    derivedCache_.clear();
    return info;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// An unregistered type gets its deepest registered ancestor. If Camera is registered with base
// Component, and Component has no base, an unregistered subclass of Camera matches both at depths
// 1 and 0, and Camera wins. The answer is cached, even when nothing matched.
const ClassInfo* ClassRegistry::ClassOf(const Object& object) const {
    std::type_index type(typeid(object));
    if (const ClassInfo* exact = Find(type)) return exact;
    if (auto it = derivedCache_.find(type); it != derivedCache_.end()) return it->second;
    const ClassInfo* best = nullptr;
    int bestDepth = -1;
    for (const auto& [name, info] : byName_) {
        if (!info->isInstance || !info->isInstance(object)) continue;
        int depth = 0;
        for (const ClassInfo* c = info->base; c; c = c->base) ++depth;
        if (depth > bestDepth) {
            best = info.get();
            bestDepth = depth;
        }
    }
    derivedCache_[type] = best;
    return best;
}

// False means that the class or method was not found; true says just that the call was made.
bool ClassRegistry::Invoke(Object& target, std::string_view method, std::span<const Value> args) const {
    const ClassInfo* info = ClassOf(target);
    if (!info) return false;
    const MethodInfo* m = info->FindMethod(method);
    if (!m) return false;
    m->call(target, args);
    return true;
}

// Fields are copied along the whole base chain, and one without a copy function keeps the value
// create gave it. The result is null when the class is unknown or cannot be created.
std::unique_ptr<Object> CopyRegisteredObject(const Object& from, const ObjectRemap& remap) {
    const ClassInfo* info = ClassRegistry::Global().ClassOf(from);
    if (!info || !info->create) return nullptr;
    std::unique_ptr<Object> copy = info->create();
    for (const ClassInfo* c = info; c; c = c->base) {
        for (const FieldInfo& field : c->fields) {
            if (field.copy) field.copy(*copy, from, remap);
        }
    }
    return copy;
}

namespace detail {
// Null and objects that already fit pass straight through. Otherwise a component is swapped for
// its owner, and a scene object for its first fitting component not marked for destruction. A
// component is not exchanged for a sibling; that gives null.
Object* ObjectArgument(Object* given, bool (*isWanted)(const Object*)) {
    if (!given || isWanted(given)) return given;
    // Data names scene objects; a method may want the object or one of its components.
    if (auto* component = dynamic_cast<Component*>(given)) {
        SceneObject* owner = component->Owner();
        return owner && isWanted(owner) ? owner : nullptr;
    }
    if (auto* object = dynamic_cast<SceneObject*>(given)) {
        for (const auto& c : object->Components()) {
            if (!c->IsDestroyRequested() && isWanted(c.get())) return c.get();
        }
    }
    return nullptr;
}
}  // namespace detail

}  // namespace escape
