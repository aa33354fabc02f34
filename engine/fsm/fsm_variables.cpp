#include "engine/fsm/fsm_variables.h"

#include "engine/core/run.h"

namespace escape {

namespace {
struct GlobalFsmVariableStore {
    FsmVariables variables;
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

FsmVariable& FsmVariables::Declare(std::string_view name, FsmVarType type) {
    if (FsmVariable* v = Find(name, type)) return *v;
    vars_.push_back(FsmVariable{std::string(name), type, DefaultFsmValue(type)});
    return vars_.back();
}

FsmVariables& GlobalFsmVariables() { return RunContext::Current().Service<GlobalFsmVariableStore>().variables; }

}  // namespace escape
