#pragma once
// The JSON object mapper: JSON text to records and records to compact JSON.
//
//   auto levels = JsonMapper::ToObject<std::vector<LevelVo>>(text, "Configs/LevelCfg");
//   if (!levels) Log::Error(levels.error.Message());
//   std::string saved = JsonMapper::ToJson(userData);
//
// A text that is not JSON, or a member whose value does not fit its field,
// is a mapping error naming the resource, the member and what was found.
// Members that name no field are skipped and listed in unknownMembers.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json_codec.h"
#include "engine/json/map_error.h"

namespace escape::json {

template <class T>
struct Mapped {
    std::optional<T> value;
    MapError error;                           // set when value is empty
    std::vector<std::string> unknownMembers;  // member paths that named no field

    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

namespace detail {
// Parses text; on failure fills error and returns false.
bool ParseText(std::string_view text, std::string_view resource, Json& out, MapError& error);
std::string DumpCompact(const OrderedJson& j);
}  // namespace detail

class JsonMapper {
public:
    // One value (a record, a list of records, a map, ...) from a whole JSON text.
    template <class T>
    static Mapped<T> ToObject(std::string_view text, std::string_view resource = {}) {
        Mapped<T> result;
        Json j;
        if (!detail::ParseText(text, resource, j, result.error)) return result;
        return FromParsed<T>(j, resource, std::move(result));
    }

    // A list of records from a JSON array (a table's text).
    template <class T>
    static Mapped<std::vector<T>> ToList(std::string_view text, std::string_view resource = {}) {
        Mapped<std::vector<T>> result;
        Json j;
        if (!detail::ParseText(text, resource, j, result.error)) return result;
        if (!j.is_array()) {
            result.error = {std::string(resource), {}, "expected a JSON array, found " + detail::Describe(j)};
            return result;
        }
        return FromParsed<std::vector<T>>(j, resource, std::move(result));
    }

    // Compact JSON (no spaces, no line breaks), record members in declaration order.
    template <class T>
    static std::string ToJson(const T& value) {
        return detail::DumpCompact(Codec<T>::Write(value));
    }

    template <class T>
    static Mapped<T> FromJson(const Json& j, std::string_view resource, Mapped<T> result = {}) {
        return Read<T>(j, resource, std::move(result), false);
    }

private:
    // A document parsed for this call alone: its strings are moved into the
    // records, which leaves it emptied.
    template <class T>
    static Mapped<T> FromParsed(Json& j, std::string_view resource, Mapped<T> result) {
        return Read<T>(j, resource, std::move(result), true);
    }

    template <class T>
    static Mapped<T> Read(const Json& j, std::string_view resource, Mapped<T> result, bool consumeDocument) {
        detail::ReadContext ctx;
        ctx.consumeDocument = consumeDocument;
        ctx.error = &result.error;
        ctx.unknownMembers = &result.unknownMembers;
        result.error.resource = std::string(resource);
        T value{};
        if (Codec<T>::Read(j, value, ctx)) {
            result.value = std::move(value);
            result.error = {};
        }
        return result;
    }
};

}  // namespace escape::json
