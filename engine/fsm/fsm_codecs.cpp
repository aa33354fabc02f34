// How the state-machine data of a scene file becomes objects.
#include "engine/core/class_registry.h"
#include "engine/core/resources.h"
#include "engine/fsm/fsm_params.h"
#include "engine/fsm/fsm_state.h"
#include "engine/fsm/state_machine.h"

namespace escape {

namespace {
using nlohmann::json;

// Runs `body` with ctx.place extended by ".key".
template <class F>
bool AtKey(LoadContext& ctx, const std::string& key, F&& body) {
    // On success the place is put back for the next key. On failure it is left extended, and
    // enclosing calls leave it alone too, so the caller sees the deepest key that failed: "x" with
    // nested keys "actions" and then "delay" ends as "x.actions.delay" plus any index added
    // between.
    std::string outer = ctx.place;
    ctx.place = outer + "." + key;
    bool ok = body();
    if (ok) ctx.place = outer;
    return ok;
}

// Turns a misspelt key into a load error instead of a silently ignored setting. Call it on JSON
// objects, since key() has no meaning for array elements; an empty object passes, so required keys
// need their own check.
bool CheckKeys(const json& j, std::initializer_list<const char*> allowed, const char* what, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) {
            error = std::string(what) + " has no key \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}
// An object variable's first value naming a resource: {"resource": path, "kind": "sprite"}.
bool ReadResourceValue(const json& j, FsmVariable& v, LoadContext& ctx, std::string& error) {
    if (!CheckKeys(j, {"resource", "kind"}, "a resource value", error)) return false;
    // The caller has already seen "resource" in j. "kind" has not been checked yet, and operator[]
    // on a const json must not be given an absent key, so contains() has to come first.
    if (!j["resource"].is_string() || !j.contains("kind") || !j["kind"].is_string()) {
        error = "a resource value needs {\"resource\": path, \"kind\": kind}";
        return false;
    }
    const std::string path = j["resource"].get<std::string>();
    const std::string kind = j["kind"].get<std::string>();
    if (!Resources::HasKind(kind)) {
        error = "unknown resource kind \"" + kind + "\" (";
        const auto names = Resources::KindNames();
        for (size_t i = 0; i < names.size(); ++i) error += (i ? ", " : "") + names[i];
        error += ")";
        return false;
    }
    if (!ctx.resources) {
        error = "there is no resource store to load \"" + path + "\" from";
        return false;
    }
    std::shared_ptr<Resource> loaded;
    std::string why;
    {
        // Load errors are gathered for this one load. The text is copied into why before the block
        // ends, because errors is gone after it while the message below still needs the reason.
        Resources::ScopedErrors errors(*ctx.resources);
        loaded = ctx.resources->LoadNamed(kind, path);
        why = errors.Text().empty() ? "there is no such resource" : errors.Text();
    }
    if (!loaded) {
        error = "the " + kind + " \"" + path + "\" could not be loaded: " + why;
        return false;
    }
    // Fills the resource side alone; the variable's scene object slot in v.value is left as
    // declared.
    v.resource = std::move(loaded);
    return true;
}
}  // namespace

bool FieldCodec<FsmOwnerDefault>::Read(const json& j, FsmOwnerDefault& out, LoadContext& ctx, std::string& error) {
    // Null means the owner here, although a plain object parameter reads null as none. To name no
    // object at all, the data has to say "none", {"none": true} or an empty "var".
    if (j.is_null() || (j.is_string() && j.get<std::string>() == "owner")) {
        out = FsmOwnerDefault::Owner();
        return true;
    }
    // Cleared before the object is read, because useOwner starts out true and
    // GetOwnerDefaultTarget would then ignore the object. With {"var": "door"} the result is
    // useOwner false and an object parameter bound to door.
    out.useOwner = false;
    return FieldCodec<FsmObject>::Read(j, out.object, ctx, error);
}

bool FieldCodec<FsmArgument>::Read(const json& j, FsmArgument& out, LoadContext& ctx, std::string& error) {
    // Starting from none lets the null case below return without further work, and drops whatever
    // argument out held before.
    out = std::monostate{};
    // Each kind's own parameter reader, for the value given.
    auto readAs = [&](FsmVarType type, const json& value) {
        // Read in place: an object reference's fixup keeps the address of its slot.
        auto read = [&](auto kind) {
            using P = decltype(kind);
            // The kind passed in serves for its type alone. emplace builds a fresh parameter
            // inside out and hands back a reference to it, so moving or replacing out afterwards
            // would leave that address stale.
            return FieldCodec<P>::Read(value, out.template emplace<P>(), ctx, error);
        };
        switch (type) {
            case FsmVarType::Bool: return read(FsmBool());
            case FsmVarType::Int: return read(FsmInt());
            case FsmVarType::Float: return read(FsmFloat());
            case FsmVarType::String: return read(FsmString());
            case FsmVarType::Object: return read(FsmObject());
            // FsmArgument has no vector alternative, so this kind leaves the switch and ends in
            // the error below.
            case FsmVarType::Vector3: break;
        }
        error = "a call argument is a bool, int, float, string or object";
        return false;
    };
    if (j.is_null()) return true;
    if (j.is_boolean()) return readAs(FsmVarType::Bool, j);
    // Must come before is_number(), which is true for integers as well. In this order 3 becomes an
    // FsmInt and 1.5 an FsmFloat.
    if (j.is_number_integer()) return readAs(FsmVarType::Int, j);
    if (j.is_number()) return readAs(FsmVarType::Float, j);
    // A bare string is always text, even "none": the string parameter reader does not treat that
    // word as the none form.
    if (j.is_string()) return readAs(FsmVarType::String, j);
    // The short object form. With a "type" key present the object goes to the explicit form below
    // instead, where the kind is stated.
    if (j.is_object() && j.contains("object") && !j.contains("type")) return readAs(FsmVarType::Object, j);
    if (j.is_object() && j.contains("type")) {
        if (!CheckKeys(j, {"type", "value"}, "a call argument", error)) return false;
        FsmVarType type;
        if (!j["type"].is_string() || !ParseFsmVarType(j["type"].get<std::string>(), type)) {
            error = "a call argument's \"type\" is bool, int, float, string or object";
            return false;
        }
        if (!j.contains("value")) {
            error = "a call argument needs its \"value\" (a constant or {\"var\": name})";
            return false;
        }
        // The value goes through the full parameter reader, so it may be a constant, a variable or
        // none. {"type": "int", "value": {"var": "a"}} gives an FsmInt bound to a, and a null
        // value gives an FsmInt in mode None, which still counts as an int argument, unlike a bare
        // null.
        return AtKey(ctx, "value", [&] { return readAs(type, j["value"]); });
    }
    // A bare variable names no kind, and variables are found by name and kind.
    error = "expected a call argument: null, a bool, a number, a string, {\"object\": path} or "
            "{\"type\": kind, \"value\": ...} (a variable as {\"type\": \"int\", \"value\": {\"var\": name}})";
    return false;
}

bool FieldCodec<FsmEvent>::Read(const json& j, FsmEvent& out, LoadContext& ctx, std::string& error) {
    return FieldCodec<std::string>::Read(j, out.name, ctx, error);
}

bool FieldCodec<FsmEventTarget>::Read(const json& j, FsmEventTarget& out, LoadContext& ctx, std::string& error) {
    // Start from the defaults, so that keys left out of the data do not keep values from an
    // earlier target.
    out = FsmEventTarget();
    std::string kind;
    if (j.is_string()) {
        kind = j.get<std::string>();
    } else if (j.is_object() && j.contains("target") && j["target"].is_string()) {
        kind = j["target"].get<std::string>();
        // One key list serves all the kinds. A key belonging to another kind passes this check and
        // is then not read, as with "fsmName" on a "self" target.
        if (!CheckKeys(j, {"target", "object", "objectName", "fsmName", "machine", "excludeSelf"}, "an event target",
                       error))
            return false;
    } else {
        error = "expected an event target (\"self\", \"broadcast\" or {\"target\": ...}), found " + detail::KindName(j);
        return false;
    }
    if (kind == "self") {
        out.kind = FsmEventTarget::Kind::Self;
    } else if (kind == "broadcast") {
        out.kind = FsmEventTarget::Kind::Broadcast;
        // The target may also be the plain string "broadcast", which has no keys to look up, hence
        // the is_object() test first.
        if (j.is_object() && j.contains("excludeSelf") &&
            !AtKey(ctx, "excludeSelf", [&] { return FieldCodec<bool>::Read(j["excludeSelf"], out.excludeSelf, ctx, error); }))
            return false;
    } else if (kind == "object") {
        out.kind = FsmEventTarget::Kind::Object;
        // Reached by the bare string "object", which is a known kind but has nowhere to put its
        // settings.
        if (!j.is_object()) {
            error = "an \"object\" event target needs {\"target\": \"object\", ...}";
            return false;
        }
        // None of the three keys is required. With both "objectName" and "object" left out,
        // out.object keeps its default, the owner.
        if (j.contains("objectName") && !AtKey(ctx, "objectName", [&] {
                return FieldCodec<std::string>::Read(j["objectName"], out.objectName, ctx, error);
            }))
            return false;
        if (j.contains("object") &&
            !AtKey(ctx, "object", [&] { return FieldCodec<FsmOwnerDefault>::Read(j["object"], out.object, ctx, error); }))
            return false;
        if (j.contains("fsmName") &&
            !AtKey(ctx, "fsmName", [&] { return FieldCodec<std::string>::Read(j["fsmName"], out.fsmName, ctx, error); }))
            return false;
    } else if (kind == "machine") {
        out.kind = FsmEventTarget::Kind::Machine;
        // Unlike the object kind, there is no default to fall back on, so the reference is
        // mandatory.
        if (!j.is_object() || !j.contains("machine")) {
            error = "a \"machine\" event target needs a \"machine\" reference";
            return false;
        }
        if (!AtKey(ctx, "machine",
                   [&] { return FieldCodec<Ref<StateMachine>>::Read(j["machine"], out.machine, ctx, error); }))
            return false;
    } else {
        error = "unknown event target \"" + kind + "\" (self, broadcast, object or machine)";
        return false;
    }
    return true;
}

bool FieldCodec<FsmTransition>::Read(const json& j, FsmTransition& out, LoadContext&, std::string& error) {
    // The order matters: each contains() guards the operator[] after it. The context parameter is
    // unnamed because two plain strings need neither places nor references.
    if (!j.is_object() || !j.contains("event") || !j["event"].is_string() || !j.contains("to") ||
        !j["to"].is_string()) {
        error = "a transition needs {\"event\": name, \"to\": state}";
        return false;
    }
    if (!CheckKeys(j, {"event", "to"}, "a transition", error)) return false;
    out.event = j["event"].get<std::string>();
    out.to = j["to"].get<std::string>();
    // Whether a state called out.to exists is not checked here, since a single transition is read
    // without sight of the other states.
    if (out.event.empty() || out.to.empty()) {
        error = "a transition needs a non-empty event and state";
        return false;
    }
    return true;
}

bool FieldCodec<std::unique_ptr<FsmAction>>::Read(const json& j, std::unique_ptr<FsmAction>& out, LoadContext& ctx,
                                                  std::string& error) {
    out.reset();
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string()) {
        error = "an action needs a \"class\" string";
        return false;
    }
    const std::string className = j["class"].get<std::string>();
    const ClassInfo* info = ClassRegistry::Global().Find(className);
    // Looked up so that the named class can be tested against it: being registered is not enough,
    // as the registry may hold classes that are not actions.
    const ClassInfo* base = ClassRegistry::Global().Find<FsmAction>();
    if (!info) {
        error = "the action class \"" + className + "\" is not registered";
        return false;
    }
    // Tested before anything is created, so a class of the wrong kind is never constructed from
    // data. The create test also covers registered classes that offer no factory.
    if (!base || !info->IsA(*base) || !info->create) {
        error = "the class \"" + className + "\" is not an action that data can create";
        return false;
    }
    std::unique_ptr<Object> made = info->create();
    // made keeps ownership until the cast has succeeded, so the early return below still destroys
    // the object. Only then does ownership pass to out.
    auto* action = dynamic_cast<FsmAction*>(made.get());
    if (!action) {
        error = "the class \"" + className + "\" is not an action";
        return false;
    }
    made.release();
    out.reset(action);
    // Defaults go in before the fields are read: a field missing from the data keeps its Reset()
    // value, and one that is present overrides it. Calling Reset() after the loop would wipe the
    // loaded values.
    out->Reset();
    // Fields are read in the order json iterates them, which for nlohmann::json is sorted by key
    // and not the order in the file, so one field's reader must not rely on another having run.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "class") continue;
        const FieldInfo* field = info->FindField(it.key());
        if (!field) {
            error = "\"" + className + "\" has no field \"" + it.key() + "\"";
            return false;
        }
        // field->read writes straight into the new action. On failure out still holds the partly
        // filled action and ctx.place names the field, so the caller should discard the result.
        if (!AtKey(ctx, it.key(), [&] { return field->read(*out, it.value(), ctx, error); })) return false;
    }
    return true;
}

bool FieldCodec<FsmState>::Read(const json& j, FsmState& out, LoadContext& ctx, std::string& error) {
    if (!j.is_object()) {
        error = "expected a state object, found " + detail::KindName(j);
        return false;
    }
    if (!CheckKeys(j, {"name", "actions", "transitions"}, "a state", error)) return false;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        error = "a state needs a non-empty \"name\"";
        return false;
    }
    // Set before the actions are checked, because the error message further down quotes it.
    out.name = j["name"].get<std::string>();
    // Both lists are optional; a state with a name alone is valid and leaves them as they were in
    // out.
    if (j.contains("actions") && !AtKey(ctx, "actions", [&] {
            return FieldCodec<std::vector<std::unique_ptr<FsmAction>>>::Read(j["actions"], out.actions, ctx, error);
        }))
        return false;
    if (j.contains("transitions") && !AtKey(ctx, "transitions", [&] {
            return FieldCodec<std::vector<FsmTransition>>::Read(j["transitions"], out.transitions, ctx, error);
        }))
        return false;
    // Checked here, where the state is known, so the message names the object, the state and the action.
    const std::string outer = ctx.place;
    // Runs once the fields of all the actions are in, so CheckLoaded can judge a combination of
    // fields and not just single values.
    for (size_t i = 0; i < out.actions.size(); ++i) {
        std::string why;
        if (out.actions[i]->CheckLoaded(why)) continue;
        // The place changes on failure alone, so passing actions have nothing to restore. The
        // index counts from zero, matching the number in the message.
        ctx.place = outer + ".actions[" + std::to_string(i) + "]";
        // For the second action of state "Idle" on object "Door" this reads: object "Door", state
        // "Idle", action 1 (ActivateObject): followed by the reason. An unknown object name shows
        // as "?".
        error = "object \"" + (ctx.object.empty() ? std::string("?") : ctx.object) + "\", state \"" + out.name +
                "\", action " + std::to_string(i) + " (" + out.actions[i]->ActionName() + "): " + why;
        return false;
    }
    return true;
}

bool FieldCodec<FsmVariables>::Read(const json& j, FsmVariables& out, LoadContext& ctx, std::string& error) {
    if (!detail::ExpectKind(j, j.is_array(), "an array of variables", error)) return false;
    out = FsmVariables();
    std::string outer = ctx.place;
    for (size_t i = 0; i < j.size(); ++i) {
        // Rebuilt from outer on each pass, which also drops the ".value" added by the previous
        // variable: "vars[0].value" is followed by "vars[1]", not "vars[0].value[1]".
        ctx.place = outer + "[" + std::to_string(i) + "]";
        const json& e = j[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("type") ||
            !e["type"].is_string()) {
            error = "a variable needs {\"name\": ..., \"type\": ..., \"value\": ...}";
            return false;
        }
        if (!CheckKeys(e, {"name", "type", "value"}, "a variable", error)) return false;
        FsmVarType type;
        if (!ParseFsmVarType(e["type"].get<std::string>(), type)) {
            error = "unknown variable type \"" + e["type"].get<std::string>() +
                    "\" (int, float, bool, string, object or vector3)";
            return false;
        }
        const std::string name = e["name"].get<std::string>();
        // Duplicates are judged by name and type together, so an int "count" and a string "count"
        // can live side by side, while a second int "count" is an error.
        if (name.empty() || out.Find(name, type)) {
            error = name.empty() ? "a variable needs a name" : "the " + std::string(FsmVarTypeName(type)) +
                                                                   " variable \"" + name + "\" is declared twice";
            return false;
        }
        FsmVariable& v = out.Declare(name, type);
        // A variable without "value" keeps what Declare gave it.
        if (!e.contains("value")) continue;
        ctx.place += ".value";
        const json& value = e["value"];
        // The resource form applies to object variables alone. It has to be caught before the
        // general path, whose scene object reader would be handed a resource path.
        if (type == FsmVarType::Object && value.is_object() && value.contains("resource")) {
            if (!ReadResourceValue(value, v, ctx, error)) return false;
            continue;
        }
        // The alternative already held in v.value selects the codec, so the data is read as the
        // declared type and written directly into the variable's slot.
        bool ok = std::visit(
            [&](auto& slot) {
                using T = std::decay_t<decltype(slot)>;
                return FieldCodec<T>::Read(value, slot, ctx, error);
            },
            v.value);
        if (!ok) return false;
    }
    // Restored on success alone; the error returns above leave the index, and ".value" where it
    // applies, for the report.
    ctx.place = outer;
    return true;
}

// Both references are remapped whatever the target's kind is, so a copied machine aims at the
// copied objects. objectName needs no remapping, being plain text.
void FieldRemap<FsmEventTarget>::Apply(FsmEventTarget& t, const ObjectRemap& remap) {
    FieldRemap<FsmOwnerDefault>::Apply(t.object, remap);
    FieldRemap<Ref<StateMachine>>::Apply(t.machine, remap);
}

}  // namespace escape
