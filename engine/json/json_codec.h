#pragma once
// How each kind of record field moves between C++ and JSON. A record type
// describes its fields once, with a static JsonFields():
//
//   struct LevelVo {
//       std::string ID;
//       int Order = 0;
//       static constexpr auto JsonFields() {
//           return escape::json::Fields(escape::json::Field("ID", &LevelVo::ID),
//                                       escape::json::Field("Order", &LevelVo::Order));
//       }
//   };
//
// Reading fills a default-constructed record: members may come in any order
// and a missing member keeps the field's default. Writing emits the members
// in declaration order. Other kinds are added by specialising Codec<T>.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/map_error.h"
#include "engine/json/ordered_map.h"

namespace escape::json {

// Parsed texts keep their members in text order, so maps read in the order written.
using Json = nlohmann::ordered_json;
using OrderedJson = nlohmann::ordered_json;

template <class C, class M>
struct FieldRef {
    std::string_view name;
    M C::*member;
};

template <class C, class M>
constexpr FieldRef<C, M> Field(const char* name, M C::*member) {
    return {std::string_view(name), member};
}

template <class... F>
constexpr std::tuple<F...> Fields(F... fields) {
    return std::tuple<F...>(fields...);
}

template <class T>
concept Record = requires { T::JsonFields(); };

namespace detail {

// One step of the reader's way down: a member's key or an element's index.
// Steps live on the reader's stack and point to the step above them.
struct PathStep {
    const PathStep* parent = nullptr;
    std::string_view key;  // points into the document being read
    size_t index = 0;
    bool isIndex = false;
};

// Where the reader is, and what it found wrong. The way down is kept as
// steps and only spelt out ("[12].LangTxt") when a message needs it.
struct ReadContext {
    const PathStep* step = nullptr;  // the innermost step; null at the top
    MapError* error = nullptr;
    std::vector<std::string>* unknownMembers = nullptr;
    // The document is the reader's own and thrown away afterwards, so its
    // strings may be moved out rather than copied.
    bool consumeDocument = false;

    bool Fail(const Json& found, std::string_view expected);
    bool FailWith(std::string problem);
    std::string Path() const;
    std::string Child(std::string_view member) const;
};

std::string Describe(const Json& j);

// Adds a step to the reader's way for the lifetime of the scope.
class PathScope {
public:
    PathScope(ReadContext& ctx, std::string_view key) : ctx_(ctx), step_{ctx.step, key, 0, false} { ctx.step = &step_; }
    PathScope(ReadContext& ctx, size_t index) : ctx_(ctx), step_{ctx.step, {}, index, true} { ctx.step = &step_; }
    ~PathScope() { ctx_.step = step_.parent; }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ReadContext& ctx_;
    PathStep step_;
};

}  // namespace detail

template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static bool Read(const Json& j, bool& out, detail::ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail(j, "a boolean");
        out = j.get<bool>();
        return true;
    }
    static OrderedJson Write(bool v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& out, detail::ReadContext& ctx) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return ctx.Fail(j, RangeText());
                out = static_cast<T>(v);
                return true;
            }
            auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return ctx.Fail(j, RangeText());
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            // "3.0" is still a whole number; "3.5" is not.
            double d = j.get<double>();
            if (std::trunc(d) != d) return ctx.Fail(j, "an integer");
            // Compared with 2^digits, which a double holds exactly: the largest
            // 64-bit value rounds up to it as a double, and casting that is undefined.
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (d >= limit || d < (std::is_signed_v<T> ? -limit : 0.0)) return ctx.Fail(j, RangeText());
            out = static_cast<T>(d);
            return true;
        }
        return ctx.Fail(j, "an integer");
    }
    static OrderedJson Write(T v) { return v; }

private:
    static std::string RangeText() {
        return "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& j, T& out, detail::ReadContext& ctx) {
        if (!j.is_number()) return ctx.Fail(j, "a number");
        const double d = j.get<double>();
        // Narrowing a double beyond the float's range is undefined, not infinity.
        if constexpr (sizeof(T) < sizeof(double)) {
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                return ctx.Fail(j, "a number within the range of a float");
        }
        out = static_cast<T>(d);
        return true;
    }
    static OrderedJson Write(T v) {
        if (!std::isfinite(v)) return nullptr;  // JSON has no infinities
        if constexpr (std::is_same_v<T, float>) {
            // Write the shortest text that reads back as the same float (8.55, not 8.550000190734863).
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, v);
            return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
        } else {
            return static_cast<double>(v);
        }
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static bool Read(const Json& j, T& out, detail::ReadContext& ctx) {
        U v{};
        if (!Codec<U>::Read(j, v, ctx)) return false;
        out = static_cast<T>(v);
        return true;
    }
    static OrderedJson Write(T v) { return static_cast<U>(v); }
};

template <>
struct Codec<std::string> {
    static bool Read(const Json& j, std::string& out, detail::ReadContext& ctx) {
        if (j.is_null()) {  // an absent text
            out.clear();
            return true;
        }
        if (!j.is_string()) return ctx.Fail(j, "a string");
        if (ctx.consumeDocument)
            // The reader owns the (non-const) document: see JsonMapper::FromParsed.
            out = std::move(const_cast<Json&>(j).get_ref<std::string&>());
        else
            out = j.get_ref<const std::string&>();
        return true;
    }
    static OrderedJson Write(const std::string& v) { return v; }
};

template <class T>
struct Codec<std::optional<T>> {
    static bool Read(const Json& j, std::optional<T>& out, detail::ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T v{};
        if (!Codec<T>::Read(j, v, ctx)) return false;
        out = std::move(v);
        return true;
    }
    static OrderedJson Write(const std::optional<T>& v) { return v ? Codec<T>::Write(*v) : OrderedJson(nullptr); }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, detail::ReadContext& ctx) {
        out.clear();
        if (j.is_null()) return true;
        if (!j.is_array()) return ctx.Fail(j, "an array");
        out.reserve(j.size());
        size_t i = 0;
        for (const Json& element : j) {
            detail::PathScope scope(ctx, i++);
            T v{};
            if (!Codec<T>::Read(element, v, ctx)) return false;
            out.push_back(std::move(v));
        }
        return true;
    }
    static OrderedJson Write(const std::vector<T>& v) {
        OrderedJson out = OrderedJson::array();
        for (const auto& e : v) out.push_back(Codec<T>::Write(e));
        return out;
    }
};

namespace detail {
template <class MapT>
struct StringKeyedMapCodec {
    using V = typename MapT::value_type::second_type;
    static bool Read(const Json& j, MapT& out, ReadContext& ctx) {
        out.clear();
        if (j.is_null()) return true;
        if (!j.is_object()) return ctx.Fail(j, "an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            PathScope scope(ctx, std::string_view(it.key()));
            V v{};
            if (!Codec<V>::Read(it.value(), v, ctx)) return false;
            out.emplace(it.key(), std::move(v));
        }
        return true;
    }
    static OrderedJson Write(const MapT& m) {
        OrderedJson out = OrderedJson::object();
        for (const auto& [k, v] : m) out[k] = Codec<V>::Write(v);
        return out;
    }
};
}  // namespace detail

template <class V, class C, class A>
struct Codec<std::map<std::string, V, C, A>> : detail::StringKeyedMapCodec<std::map<std::string, V, C, A>> {};
template <class V>
struct Codec<OrderedMap<std::string, V>> : detail::StringKeyedMapCodec<OrderedMap<std::string, V>> {};

template <Record T>
struct Codec<T> {
    static bool Read(const Json& j, T& out, detail::ReadContext& ctx) {
        if (!j.is_object()) return ctx.Fail(j, "an object");
        constexpr auto fields = T::JsonFields();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            bool known = false;
            bool ok = true;
            auto tryField = [&](const auto& f) {
                if (ok && !known && key == f.name) {
                    known = true;
                    ok = ReadField(it.value(), out.*(f.member), key, ctx);
                }
            };
            std::apply([&](const auto&... f) { (tryField(f), ...); }, fields);
            if (!ok) return false;
            if (!known && ctx.unknownMembers) ctx.unknownMembers->push_back(ctx.Child(key));
        }
        return true;
    }
    static OrderedJson Write(const T& v) {
        OrderedJson out = OrderedJson::object();
        constexpr auto fields = T::JsonFields();
        std::apply([&](const auto&... f) { ((out[f.name] = WriteField(v.*(f.member))), ...); }, fields);
        return out;
    }

private:
    template <class M>
    static bool ReadField(const Json& j, M& field, const std::string& key, detail::ReadContext& ctx) {
        detail::PathScope scope(ctx, std::string_view(key));
        return Codec<M>::Read(j, field, ctx);
    }
    template <class M>
    static OrderedJson WriteField(const M& field) {
        return Codec<M>::Write(field);
    }
};

}  // namespace escape::json
