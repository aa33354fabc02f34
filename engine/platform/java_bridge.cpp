/*
 * Routes typed calls from class and object handles to the bridge installed for the current run,
 * and implements the values and the hash map passed along. A handle looks the bridge up at each
 * call, so it follows a later Install; without a bridge the call is logged and gives an empty
 * value.
 */
#include "engine/platform/java_bridge.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

// The typed reads never convert. The variant index equals the JavaType number, so each read tests
// one index: Int(3).AsFloat(1) gives 1, not 3.
std::string JavaValue::AsString(std::string fallback) const {
    if (auto* v = std::get_if<1>(&value_)) return *v;
    return fallback;
}
int32_t JavaValue::AsInt(int32_t fallback) const {
    if (auto* v = std::get_if<2>(&value_)) return *v;
    return fallback;
}
float JavaValue::AsFloat(float fallback) const {
    if (auto* v = std::get_if<3>(&value_)) return *v;
    return fallback;
}
double JavaValue::AsDouble(double fallback) const {
    if (auto* v = std::get_if<4>(&value_)) return *v;
    return fallback;
}
bool JavaValue::AsBoolean(bool fallback) const {
    if (auto* v = std::get_if<5>(&value_)) return *v;
    return fallback;
}
// Null comes back both for another kind and for a null object; IsNull tells them apart.
JavaObjectRef JavaValue::AsObject() const {
    if (auto* v = std::get_if<6>(&value_)) return *v;
    return nullptr;
}

std::string JavaValue::TypeName() const {
    switch (Type()) {
        case JavaType::Void: return "void";
        case JavaType::String: return "String";
        case JavaType::Int: return "int";
        case JavaType::Float: return "float";
        case JavaType::Double: return "double";
        case JavaType::Boolean: return "boolean";
        // Null is tested first because the class name is read through the pointer.
        case JavaType::Object: return IsNull() ? "null" : AsObject()->ClassName();
    }
    return "?";
}

// Numbers use %g, so at most six significant digits remain: 1234567 as a float reads
// "1.23457e+06". A map writes each entry as key:type=value, for example {a:int=1, b:String=x}, and
// nested maps recurse.
std::string JavaValue::Text() const {
    char buf[64];
    switch (Type()) {
        case JavaType::Void: return "";
        case JavaType::String: return AsString();
        case JavaType::Int: return std::to_string(AsInt());
        case JavaType::Float: std::snprintf(buf, sizeof buf, "%g", static_cast<double>(AsFloat())); return buf;
        case JavaType::Double: std::snprintf(buf, sizeof buf, "%g", AsDouble()); return buf;
        case JavaType::Boolean: return AsBoolean() ? "true" : "false";
        case JavaType::Object: {
            if (IsNull()) return "null";
            auto* map = dynamic_cast<const JavaHashMap*>(AsObject().get());
            if (!map) return AsObject()->ClassName();
            std::string out = "{";
            for (const auto& [k, v] : map->Entries()) {
                // The text starts as "{", so a length above 1 means that an entry is already
                // written.
                if (out.size() > 1) out += ", ";
                out += k.Text() + ":" + v.TypeName() + "=" + v.Text();
            }
            return out + "}";
        }
    }
    return "";
}

JavaHashMap::JavaHashMap(int32_t capacity) : JavaObject("java.util.HashMap"), capacity_(capacity) {}

// Keys are equal only when both kind and value match: Int 1 and String "1" are two entries, and
// objects compare by pointer. The scan is linear, which keeps the order of insertion.
JavaValue JavaHashMap::Put(const JavaValue& key, const JavaValue& value) {
    for (auto& [k, v] : entries_) {
        if (k == key) return std::exchange(v, value);
    }
    entries_.emplace_back(key, value);
    return JavaValue::Null();
}

// Only String keys can match. The pointer refers into the entry vector, so a later Put of a new
// key may invalidate it.
const JavaValue* JavaHashMap::Get(std::string_view key) const {
    for (const auto& [k, v] : entries_) {
        if (k.Type() == JavaType::String && k.AsString() == key) return &v;
    }
    return nullptr;
}

namespace {
struct BridgeState {
    std::shared_ptr<IJavaBridge> bridge;
};
// The state is a service of the current run's context, so the bridge belongs to the run rather
// than to the process.
BridgeState& State() { return RunContext::Current().Service<BridgeState>(); }

IJavaBridge* Require(std::string_view what) {
    IJavaBridge* b = JavaBridge::Current();
    if (!b) Log::Error(std::string("no platform bridge for ") + std::string(what));
    return b;
}
}  // namespace

void JavaBridge::Install(std::shared_ptr<IJavaBridge> bridge) { State().bridge = std::move(bridge); }
// This pointer owns nothing; a caller that must outlast a later Install needs Shared.
IJavaBridge* JavaBridge::Current() { return State().bridge.get(); }
std::shared_ptr<IJavaBridge> JavaBridge::Shared() { return State().bridge; }

JavaValue JavaClass::GetStatic(const std::string& field) const {
    IJavaBridge* b = Require(className_ + "." + field);
    return b ? b->GetStatic(className_, field) : JavaValue();
}

JavaValue JavaClass::CallStatic(const std::string& method, JavaArgs args) const {
    IJavaBridge* b = Require(className_ + "." + method);
    return b ? b->CallStatic(className_, method, args) : JavaValue();
}

// Without a bridge the handle is null, and later calls on it return empty values.
JavaObjectHandle JavaObjectHandle::New(const std::string& className, JavaArgs args) {
    IJavaBridge* b = Require("new " + className);
    return JavaObjectHandle(b ? b->NewObject(className, args) : nullptr);
}

JavaValue JavaObjectHandle::Call(const std::string& method, JavaArgs args) const {
    return CallBySignature(method, {}, std::move(args));
}

JavaValue JavaObjectHandle::CallBySignature(const std::string& method, const std::string& signature,
                                            JavaArgs args) const {
    // This must precede Require, whose message reads the object's class name; a null handle
    // therefore logs nothing.
    if (!object_) return {};
    IJavaBridge* b = Require(object_->ClassName() + "." + method);
    return b ? b->Call(object_, method, args, signature) : JavaValue();
}

}  // namespace escape
