#pragma once
// The border to the phone's plug-in: class and object handles, static and
// instance calls with typed arguments, results, and interface proxies through
// which the plug-in calls back. What answers the calls is the run's bridge
// (a desktop plug-in, a recording bridge in tests); the phone build puts its
// Java bridge behind the same interface, so every call keeps the class and
// method names, the argument order and the Java argument types the plug-in
// expects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace escape {

class JavaObject;
using JavaObjectRef = std::shared_ptr<JavaObject>;

// The Java kinds that cross the border.
enum class JavaType { Void, String, Int, Float, Double, Boolean, Object };

// One argument or result. An object may be null (Java's null, typed Object).
class JavaValue {
public:
    JavaValue() = default;  // no value (a void result)
    static JavaValue String(std::string v) { return JavaValue(Storage(std::in_place_index<1>, std::move(v))); }
    static JavaValue Int(int32_t v) { return JavaValue(Storage(std::in_place_index<2>, v)); }
    static JavaValue Float(float v) { return JavaValue(Storage(std::in_place_index<3>, v)); }
    static JavaValue Double(double v) { return JavaValue(Storage(std::in_place_index<4>, v)); }
    static JavaValue Boolean(bool v) { return JavaValue(Storage(std::in_place_index<5>, v)); }
    static JavaValue Object(JavaObjectRef v) { return JavaValue(Storage(std::in_place_index<6>, std::move(v))); }
    static JavaValue Null() { return Object(nullptr); }

    JavaType Type() const { return static_cast<JavaType>(value_.index()); }
    bool IsNull() const { return Type() == JavaType::Object && !std::get<6>(value_); }

    // Typed reads; another kind reads as the fallback.
    std::string AsString(std::string fallback = {}) const;
    int32_t AsInt(int32_t fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    bool AsBoolean(bool fallback = false) const;
    JavaObjectRef AsObject() const;

    // The Java type as a signature reads it: "String", "int", "float",
    // "double", "boolean", "void", "null", or an object's class name.
    std::string TypeName() const;
    // The value as text (for recordings and logs).
    std::string Text() const;

    friend bool operator==(const JavaValue& a, const JavaValue& b) { return a.value_ == b.value_; }

private:
    using Storage = std::variant<std::monostate, std::string, int32_t, float, double, bool, JavaObjectRef>;
    explicit JavaValue(Storage v) : value_(std::move(v)) {}
    Storage value_;
};

using JavaArgs = std::vector<JavaValue>;

// An object on the far side of the border, known by its class name.
class JavaObject {
public:
    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    virtual ~JavaObject() = default;
    const std::string& ClassName() const { return className_; }

private:
    std::string className_;
};

// "java.util.HashMap": entries in the order they were put; a key put again
// keeps its place and takes the new value.
class JavaHashMap : public JavaObject {
public:
    explicit JavaHashMap(int32_t capacity = 0);
    int32_t InitialCapacity() const { return capacity_; }
    // "put": the previous value of the key, or null.
    JavaValue Put(const JavaValue& key, const JavaValue& value);
    const JavaValue* Get(std::string_view key) const;
    const std::vector<std::pair<JavaValue, JavaValue>>& Entries() const { return entries_; }

private:
    int32_t capacity_;
    std::vector<std::pair<JavaValue, JavaValue>> entries_;
};

// An object standing for an interface of ours: the far side calls its
// methods by name, on any of its threads.
class JavaProxy : public JavaObject {
public:
    explicit JavaProxy(std::string interfaceName) : JavaObject(std::move(interfaceName)) {}
    // The far side's call of `method`; false when the interface has no such method.
    virtual bool Invoke(std::string_view method, const JavaArgs& args) = 0;
};

// A "java.lang.Runnable" standing for a function of ours.
class JavaRunnable : public JavaProxy {
public:
    explicit JavaRunnable(std::function<void()> run) : JavaProxy("java.lang.Runnable"), run_(std::move(run)) {}
    bool Invoke(std::string_view method, const JavaArgs& args) override {
        if (method != "run" || !args.empty()) return false;
        if (run_) run_();
        return true;
    }

private:
    std::function<void()> run_;
};

// What answers the calls. All calls but proxy callbacks come from the main thread.
class IJavaBridge {
public:
    virtual ~IJavaBridge() = default;
    virtual JavaValue GetStatic(const std::string& className, const std::string& field) = 0;
    virtual JavaValue CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) = 0;
    // `signature` is given for calls made by their raw signature ("put").
    virtual JavaValue Call(const JavaObjectRef& object, const std::string& method, const JavaArgs& args,
                           const std::string& signature) = 0;
    virtual JavaObjectRef NewObject(const std::string& className, const JavaArgs& args) = 0;
};

// The run's bridge. Without one every call answers an empty value and logs.
class JavaBridge {
public:
    JavaBridge() = delete;
    static void Install(std::shared_ptr<IJavaBridge> bridge);
    static IJavaBridge* Current();
    static std::shared_ptr<IJavaBridge> Shared();
};

// A class handle: made for calls on one class and released after them.
class JavaClass {
public:
    explicit JavaClass(std::string className) : className_(std::move(className)) {}
    const std::string& ClassName() const { return className_; }
    JavaValue GetStatic(const std::string& field) const;
    JavaValue CallStatic(const std::string& method, JavaArgs args = {}) const;

private:
    std::string className_;
};

// An object handle.
class JavaObjectHandle {
public:
    JavaObjectHandle() = default;
    explicit JavaObjectHandle(JavaObjectRef object) : object_(std::move(object)) {}
    // A new object of the class, made by the bridge.
    static JavaObjectHandle New(const std::string& className, JavaArgs args = {});
    bool IsNull() const { return !object_; }
    const JavaObjectRef& Get() const { return object_; }
    // Nothing is called on a null handle; the result is empty.
    JavaValue Call(const std::string& method, JavaArgs args = {}) const;
    JavaValue CallBySignature(const std::string& method, const std::string& signature, JavaArgs args) const;

private:
    JavaObjectRef object_;
};

}  // namespace escape
