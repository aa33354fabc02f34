/*
 * Reads, redirects and runs the calls that data attaches to a UI event. ReadPersistentCalls checks
 * the json at once but leaves object paths to fixups queued in the LoadContext, which fill in
 * targets and object arguments later. Those fixups hold raw pointers to the calls, so the list
 * must keep its storage until they have run. RemapPersistentCall then serves copies of an event,
 * and InvokePersistent runs a single call.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace escape::detail {

void RemapPersistentCall(PersistentCall& call, const ObjectRemap& remap) {
    FieldRemap<Ref<SceneObject>>::Apply(call.target, remap);
    // Only an object argument refers into the copied subtree; other kinds of value stay as they
    // are.
    if (auto* object = std::get_if<Ref<Object>>(&call.argument)) FieldRemap<Ref<Object>>::Apply(*object, remap);
}

void InvokePersistent(const PersistentCall& call, const Value* eventArgument) {
    SceneObject* target = call.target.Get();
    if (!target || call.method.empty()) return;
    Value arg = call.argument;
    // A fixed argument from data wins over the event's own. An event type that ToValue can't
    // represent, such as Vec2, arrives empty, and the method is then called without arguments.
    if (std::holds_alternative<std::monostate>(arg) && eventArgument) arg = *eventArgument;
    std::span<const Value> args;
    // The span points at the local arg, so it is valid only until this function returns.
    if (!std::holds_alternative<std::monostate>(arg)) args = std::span<const Value>(&arg, 1);
    auto& registry = ClassRegistry::Global();
    // A named component gets the call alone; without a name the target's SendMessage delivers it.
    if (!call.component.empty()) {
        Component* c = target->GetComponentByClass(call.component);
        if (!c || !registry.Invoke(*c, call.method, args)) {
            Log::Warning("UI event: " + target->Path() + " has no " + call.component + "." + call.method);
        }
        return;
    }
    if (!target->SendMessage(call.method, args)) {
        Log::Warning("UI event: no component of " + target->Path() + " has the method " + call.method);
    }
}

namespace {
// Integers are tested before numbers because is_number is also true for them: 3 becomes an int and
// 3.0 a float. Null gives an empty value, which later lets the event's own argument through.
bool ReadArgument(const nlohmann::json& j, Value& out) {
    if (j.is_null()) out = Value();
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int>();
    else if (j.is_number()) out = j.get<float>();
    else if (j.is_string()) out = j.get<std::string>();
    else return false;
    return true;
}

// An object argument, {"object": path} or {"object": path, "component": class}:
// resolved like other references once every object of the file exists.
bool ReadObjectArgument(const nlohmann::json& j, Value& out, LoadContext& ctx, const std::string& where,
                        std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "object" && it.key() != "component") {
            error = "an object argument has no key \"" + it.key() + "\"";
            return false;
        }
    }
    // The caller has checked that "object" exists, which operator[] on a const json requires.
    if (!j["object"].is_string() || (j.contains("component") && !j["component"].is_string())) {
        error = "an object argument is {\"object\": path} or {\"object\": path, \"component\": class}";
        return false;
    }
    std::string path = j["object"].get<std::string>();
    std::string className = j.contains("component") ? j["component"].get<std::string>() : std::string();
    Value* slot = &out;
    // Path, class and location are captured by value because the locals are gone when the fixup
    // runs; only the slot is a pointer.
    ctx.fixups.push_back([slot, path, className, where](const ObjectLookup& lookup, std::string& err) {
        SceneObject* object = lookup(path);
        if (!object) {
            err = where + ": no object at path \"" + path + "\"";
            return false;
        }
        Object* target = object;
        if (!className.empty()) {
            target = object->GetComponentByClass(className);
            if (!target) {
                err = where + ": the object \"" + path + "\" has no component \"" + className + "\"";
                return false;
            }
        }
        *slot = Ref<Object>(target);
        return true;
    });
    return true;
}
}  // namespace

bool ReadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& out, LoadContext& ctx,
                         std::string& error) {
    // Cleared first, so null in the data means no calls.
    out.clear();
    if (j.is_null()) return true;
    if (!j.is_array()) {
        error = "expected an array of calls, found " + KindName(j);
        return false;
    }
    // Sized up front: the fixups below keep pointers into the list.
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        // Kept for the fixups, which report errors after this loop has moved on.
        std::string where = ctx.Where() + "[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) {
            error = "call " + std::to_string(i) + " needs a \"method\" string";
            return false;
        }
        PersistentCall& call = out[i];
        call.method = e["method"].get<std::string>();
        if (auto c = e.find("component"); c != e.end()) {
            if (!c->is_string()) {
                error = "call " + std::to_string(i) + ": \"component\" must be a class name";
                return false;
            }
            call.component = c->get<std::string>();
        }
        if (auto a = e.find("argument"); a != e.end()) {
            if (a->is_object() && a->contains("object")) {
                std::string why;
                if (!ReadObjectArgument(*a, call.argument, ctx, where + ".argument", why)) {
                    error = "call " + std::to_string(i) + ": " + why;
                    return false;
                }
            } else if (!ReadArgument(*a, call.argument)) {
                error = "call " + std::to_string(i) + ": \"argument\" must be a bool, number, string or {\"object\": path}";
                return false;
            }
        }
        auto t = e.find("target");
        // The target may be a plain path or an object with an "object" key. Unlike in an object
        // argument, further keys are not checked here.
        if (t == e.end() || !(t->is_string() || (t->is_object() && t->contains("object")))) {
            error = "call " + std::to_string(i) + " needs a \"target\" object path";
            return false;
        }
        std::string path = t->is_string() ? t->get<std::string>() : (*t)["object"].get<std::string>();
        PersistentCall* slot = &call;
        // Until this fixup runs, the call has no target and InvokePersistent would skip it.
        ctx.fixups.push_back([slot, path, where](const ObjectLookup& lookup, std::string& err) {
            SceneObject* object = lookup(path);
            if (!object) {
                err = where + ": no object at path \"" + path + "\"";
                return false;
            }
            slot->target = Ref<SceneObject>(object);
            return true;
        });
    }
    return true;
}

}  // namespace escape::detail
