#pragma once
// How a serialised field's JSON value becomes the C++ member. Other layers add
// specialisations for their own field types.
//
// Forms: numbers, booleans, strings; vectors and colours as arrays
// ([x, y], [x, y, z], [r, g, b, a]); enums as their integer value; lists as
// arrays; resources by path ("Sprites/Door"); references to scene objects of
// the same file by path ({"object": "Root/Child"}) and to their components
// ({"object": "Root/Child", "component": "SpriteRenderer"}); null for none.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core_fwd.h"
#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace escape {

namespace detail {
std::string KindName(const nlohmann::json& j);
bool ExpectKind(const nlohmann::json& j, bool ok, const char* wanted, std::string& error);
bool ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* wanted, std::string& error);
// Defined beside SceneObject and Resources.
template <class C>
C* ComponentOn(SceneObject* object);
// The component of a registered class (or a class derived from it), or nullptr.
Object* ComponentByClass(SceneObject* object, const std::string& className);
template <class R>
std::shared_ptr<R> LoadResourceFor(Resources* store, const std::string& path, std::string& why);
}  // namespace detail

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& out, LoadContext&, std::string& error) {
        if (!detail::ExpectKind(j, j.is_boolean(), "a boolean", error)) return false;
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const nlohmann::json& j, T& out, LoadContext&, std::string& error) {
        if constexpr (std::is_integral_v<T>) {
            // Whole numbers only, and only those the member can hold (a cast
            // of an out-of-range value would be undefined).
            long double v = 0;
            bool whole = false;
            if (j.is_number_unsigned()) {
                v = static_cast<long double>(j.get<unsigned long long>());
                whole = true;
            } else if (j.is_number_integer()) {
                v = static_cast<long double>(j.get<long long>());
                whole = true;
            } else if (j.is_number_float()) {
                v = static_cast<long double>(j.get<double>());
                whole = std::isfinite(static_cast<double>(v)) && std::floor(v) == v;
            }
            if (!detail::ExpectKind(j, whole, "an integer", error)) return false;
            if (v < static_cast<long double>(std::numeric_limits<T>::lowest()) ||
                v > static_cast<long double>(std::numeric_limits<T>::max())) {
                error = "the integer " + j.dump() + " is out of range";
                return false;
            }
            out = static_cast<T>(v);
        } else {
            if (!detail::ExpectKind(j, j.is_number(), "a number", error)) return false;
            const double d = j.get<double>();
            // Narrowing a double beyond the member's range is undefined, not infinity.
            if constexpr (sizeof(T) < sizeof(double)) {
                if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
                    error = "the number " + j.dump() + " is out of range";
                    return false;
                }
            }
            out = static_cast<T>(d);
        }
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const nlohmann::json& j, T& out, LoadContext&, std::string& error) {
        if (!detail::ExpectKind(j, j.is_number_integer(), "an integer (enum value)", error)) return false;
        out = static_cast<T>(j.get<long long>());
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, LoadContext&, std::string& error) {
        if (j.is_null()) {
            out.clear();
            return true;
        }
        if (!detail::ExpectKind(j, j.is_string(), "a string", error)) return false;
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool Read(const nlohmann::json& j, Vec2& out, LoadContext&, std::string& error) {
        return detail::ReadFloats(j, &out.x, 2, "an array of 2 numbers", error);
    }
};

template <>
struct FieldCodec<Vec3> {
    static bool Read(const nlohmann::json& j, Vec3& out, LoadContext&, std::string& error) {
        if (j.is_array() && j.size() == 2) {
            out.z = 0;
            return detail::ReadFloats(j, &out.x, 2, "an array of 2 or 3 numbers", error);
        }
        return detail::ReadFloats(j, &out.x, 3, "an array of 2 or 3 numbers", error);
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& out, LoadContext&, std::string& error) {
        if (j.is_array() && j.size() == 3) {
            out.a = 1;
            return detail::ReadFloats(j, &out.r, 3, "an array of 3 or 4 numbers", error);
        }
        return detail::ReadFloats(j, &out.r, 4, "an array of 3 or 4 numbers", error);
    }
};

template <>
struct FieldCodec<Rect> {
    static bool Read(const nlohmann::json& j, Rect& out, LoadContext&, std::string& error) {
        return detail::ReadFloats(j, &out.x, 4, "an array of 4 numbers", error);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, std::string& error) {
        if (!detail::ExpectKind(j, j.is_array(), "an array", error)) return false;
        // Elements live in place before fixups are recorded, so reserve up front.
        out.clear();
        out.resize(j.size());
        std::string outer = ctx.place;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.place = outer + "[" + std::to_string(i) + "]";
            if (!FieldCodec<T>::Read(j[i], out[i], ctx, error)) return false;
        }
        ctx.place = outer;
        return true;
    }
};

// A reference to a scene object or component of the same file. It is resolved
// after every object of the file exists.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, std::string& error) {
        out.Reset();
        if (j.is_null()) return true;
        std::string path;
        std::string className;  // a component named by its registered class
        if (j.is_string()) {
            path = j.get<std::string>();
        } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
            path = j["object"].get<std::string>();
            if (auto c = j.find("component"); c != j.end()) {
                if (!c->is_string()) {
                    error = "\"component\" must be a class name, found " + detail::KindName(*c);
                    return false;
                }
                className = c->get<std::string>();
            }
        } else {
            error = "expected null, a path, or {\"object\": path}, found " + detail::KindName(j);
            return false;
        }
        std::string where = ctx.Where();
        Ref<T>* slot = &out;
        ctx.fixups.push_back([slot, path, className, where](const ObjectLookup& lookup, std::string& err) {
            SceneObject* object = lookup(path);
            if (!object) {
                err = where + ": no object at path \"" + path + "\"";
                return false;
            }
            if (!className.empty()) {
                Object* named = detail::ComponentByClass(object, className);
                T* typed = dynamic_cast<T*>(named);
                if (!typed) {
                    err = where + ": the object \"" + path + "\" has no component \"" + className + "\"" +
                          (named ? " of the field's type" : "");
                    return false;
                }
                *slot = Ref<T>(typed);
            } else if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
                *slot = Ref<T>(object);
            } else {
                T* component = detail::ComponentOn<T>(object);
                if (!component) {
                    err = where + ": the object \"" + path + "\" has no component of the field's type";
                    return false;
                }
                *slot = Ref<T>(component);
            }
            return true;
        });
        return true;
    }
};

// A resource by its path in the resource store.
template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Resource, R>>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<R>& out, LoadContext& ctx, std::string& error) {
        out.reset();
        if (j.is_null()) return true;
        std::string path;
        if (j.is_string()) {
            path = j.get<std::string>();
        } else if (j.is_object() && j.contains("resource") && j["resource"].is_string()) {
            path = j["resource"].get<std::string>();
        } else {
            error = "expected null or a resource path, found " + detail::KindName(j);
            return false;
        }
        std::string why;
        out = detail::LoadResourceFor<R>(ctx.resources, path, why);
        if (!out) {
            error = "the resource \"" + path + "\" could not be loaded: " + why;
            return false;
        }
        return true;
    }
};

}  // namespace escape
