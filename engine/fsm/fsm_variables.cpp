/*
 * Holds the typed variables of state machines and builds the set that a run shares. Lookup goes by
 * name and type together, and Declare adds what Find misses. GlobalFsmVariables reaches a store
 * kept as a service of the current run, whose constructor fills it from the globals resource, so
 * those values are present before a machine declares its own.
 */
#include "engine/fsm/fsm_variables.h"

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/fsm/fsm_state.h"

namespace escape {

namespace {
// The game's own globals, defined once for every machine; a run reads them the
// first time it is asked for its globals. Without the file a run starts with none.
void LoadDefinedGlobals(FsmVariables& out) {
    Resources& store = RunContext::Current().GetResources();
    if (!store.FindFile(kFsmGlobalsResource, {".json"})) return;
    auto text = store.LoadText(kFsmGlobalsResource);
    if (!text) return;  // the store has logged why
    const std::string file = text->path.empty() ? std::string(kFsmGlobalsResource) : text->path;
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // ends in the same error below.
    const nlohmann::json j = nlohmann::json::parse(text->text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object() || !j.contains("variables")) {
        Log::Error(file + ": expected {\"variables\": [...]}");
        return;
    }
    LoadContext ctx;
    ctx.file = file;
    ctx.place = "variables";
    ctx.resources = &store;
    // Read into a local set, so a failure partway leaves `out` empty rather than half filled.
    FsmVariables read;
    std::string error;
    if (!FieldCodec<FsmVariables>::Read(j["variables"], read, ctx, error)) {
        Log::Error(ctx.Where() + ": " + error);
        return;
    }
    // A fixup is a reference still waiting for scene objects; a single one rejects the whole file.
    if (!ctx.fixups.empty()) {
        Log::Error(file + ": global variables cannot name scene objects");
        return;
    }
    out = std::move(read);
}

struct GlobalFsmVariableStore {
    FsmVariables variables;
    GlobalFsmVariableStore() { LoadDefinedGlobals(variables); }
};
}  // namespace

const char* FsmVarTypeName(FsmVarType type) {
    switch (type) {
        case FsmVarType::Int: return "int";
        case FsmVarType::Float: return "float";
        case FsmVarType::Bool: return "bool";
        case FsmVarType::String: return "string";
        case FsmVarType::Object: return "object";
        case FsmVarType::Vector3: return "vector3";
    }
    return "?";
}

// Leaves `out` untouched when nothing matches. A type missing from kAll could not be parsed, even
// with a name above.
bool ParseFsmVarType(std::string_view text, FsmVarType& out) {
    static constexpr FsmVarType kAll[] = {FsmVarType::Int,    FsmVarType::Float,  FsmVarType::Bool,
                                          FsmVarType::String, FsmVarType::Object, FsmVarType::Vector3};
    for (FsmVarType t : kAll) {
        if (text == FsmVarTypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

// The C++ type of each returned value picks the variant's alternative: a plain 0 for Float would
// store an int, and As<float>() would then give null.
FsmValue DefaultFsmValue(FsmVarType type) {
    switch (type) {
        case FsmVarType::Int: return 0;
        case FsmVarType::Float: return 0.0f;
        case FsmVarType::Bool: return false;
        case FsmVarType::String: return std::string();
        case FsmVarType::Object: return Ref<SceneObject>();
        case FsmVarType::Vector3: return Vec3();
    }
    return 0;
}

FsmVariable* FsmVariables::Find(std::string_view name, FsmVarType type) {
    for (auto& v : vars_) {
        if (v.type == type && v.name == name) return &v;
    }
    return nullptr;
}

const FsmVariable* FsmVariables::Find(std::string_view name, FsmVarType type) const {
    return const_cast<FsmVariables*>(this)->Find(name, type);
}

// Declaring an int "n" twice gives the same element; declaring a float "n" after it adds a second
// variable.
FsmVariable& FsmVariables::Declare(std::string_view name, FsmVarType type) {
    if (FsmVariable* v = Find(name, type)) return *v;
    vars_.push_back(FsmVariable{std::string(name), type, DefaultFsmValue(type)});
    return vars_.back();
}

FsmVariables& GlobalFsmVariables() { return RunContext::Current().Service<GlobalFsmVariableStore>().variables; }

}  // namespace escape
