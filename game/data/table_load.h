#pragma once
// The steps every table template shares: check the text, refuse a second
// load, map the text to records; and the messages they write.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/json/json_mapper.h"

namespace escape::table_detail {

inline constexpr const char* kTextNull = "[ERROR] Failed to init TabManager:{0}, text is null";
inline constexpr const char* kAlreadyInited = "[ERROR] Failed to init TabManager:{0}, already inited";
inline constexpr const char* kMultiKey = "[ERROR] Failed to init TabManager:{0}, multi key:{1}, line:{2}";
inline constexpr const char* kMultiKey2 = "[ERROR] Failed to init TabManager:{0}, multi key1:{1}, key2:{2}, line:{2}";

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_arithmetic_v<K>)
        return std::to_string(key);
    else
        return "\"" + std::string(key) + "\"";
}

inline std::string ResourceName(const TextAsset& text) { return text.path.empty() ? "(table text)" : text.path; }

// Steps 1-3 of a load: the records of the text, or null (logged) when the
// text is missing, the table is filled already, or the text does not map.
template <class TItem>
std::optional<std::vector<TItem>> ReadRecords(const TextAsset* text, bool alreadyFilled) {
    if (!text) {
        Log::Info(kTextNull);
        return std::nullopt;
    }
    if (alreadyFilled) {
        Log::Info(kAlreadyInited);
        Log::Warning(ResourceName(*text) + ": the table is loaded already; the text is ignored");
        return std::nullopt;
    }
    auto mapped = json::JsonMapper::ToList<TItem>(text->text, ResourceName(*text));
    if (!mapped) {
        Log::Error(mapped.error.Message());
        return std::nullopt;
    }
    for (const auto& member : mapped.unknownMembers)
        Log::Warning(ResourceName(*text) + ": " + member + ": no such field; ignored");
    return std::move(*mapped.value);
}

}  // namespace escape::table_detail
