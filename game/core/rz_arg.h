#pragma once
// One boxed argument of an event: null, a bool, an int, a float, a string, a
// scene object or component, a resource, or a non-owning pointer to a plain
// record (a configuration row, a queued item). Events carry a span of them.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

#include "engine/core/object.h"
#include "engine/core/resources.h"

namespace escape {

// A non-owning pointer to a record of any type, with its type kept for safe reads.
struct RZRecordPtr {
    const void* ptr = nullptr;
    const std::type_info* type = nullptr;
    friend bool operator==(const RZRecordPtr& a, const RZRecordPtr& b) { return a.ptr == b.ptr; }
};

class RZArg {
public:
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>,
                                 std::shared_ptr<Resource>, RZRecordPtr>;

    RZArg() = default;
    RZArg(std::nullptr_t) {}
    RZArg(bool v) : value_(v) {}
    RZArg(int v) : value_(v) {}
    RZArg(float v) : value_(v) {}
    RZArg(double v) : value_(static_cast<float>(v)) {}
    RZArg(const char* v) : value_(std::string(v ? v : "")) {}
    RZArg(std::string v) : value_(std::move(v)) {}
    RZArg(std::string_view v) : value_(std::string(v)) {}
    RZArg(Object* v) : value_(Ref<Object>(v)) {}
    template <class T>
        requires std::is_base_of_v<Object, T>
    RZArg(const Ref<T>& v) : value_(Ref<Object>(v.Get())) {}
    template <class R>
        requires std::is_base_of_v<Resource, R>
    RZArg(std::shared_ptr<R> v) : value_(std::shared_ptr<Resource>(std::move(v))) {}
    // A plain record (not a scene object or resource), by address.
    template <class T>
    static RZArg Record(const T* record) {
        RZArg a;
        a.value_ = RZRecordPtr{record, &typeid(T)};
        return a;
    }

    bool IsNull() const;
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInt() const { return std::holds_alternative<int>(value_); }
    bool IsFloat() const { return std::holds_alternative<float>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }

    // Typed reads; a value of another kind reads as the fallback (ints and
    // floats convert into each other; a float outside the int range
    // saturates, and NaN reads as the fallback).
    bool AsBool(bool fallback = false) const;
    int AsInt(int fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    const std::string& AsString() const;
    // The scene object or component, or nullptr (also once it was destroyed).
    template <class T = Object>
    T* AsObject() const {
        auto* ref = std::get_if<Ref<Object>>(&value_);
        return ref ? dynamic_cast<T*>(ref->Get()) : nullptr;
    }
    template <class R = Resource>
    std::shared_ptr<R> AsResource() const {
        auto* res = std::get_if<std::shared_ptr<Resource>>(&value_);
        return res ? std::dynamic_pointer_cast<R>(*res) : nullptr;
    }
    // The record when it was boxed with exactly this type, else nullptr.
    template <class T>
    const T* AsRecord() const {
        auto* rec = std::get_if<RZRecordPtr>(&value_);
        return rec && rec->type && *rec->type == typeid(T) ? static_cast<const T*>(rec->ptr) : nullptr;
    }

    const Storage& Raw() const { return value_; }
    friend bool operator==(const RZArg& a, const RZArg& b) { return a.value_ == b.value_; }

private:
    Storage value_;
};

using RZArgs = std::span<const RZArg>;

}  // namespace escape
