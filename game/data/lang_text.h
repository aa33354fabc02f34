#pragma once
// Texts per language code ("zh-cn", "zh-hk", "jp", "ko", "en").
#include <map>
#include <string>
#include <string_view>

namespace escape {

using LangTexts = std::map<std::string, std::string, std::less<>>;

// The text for `lang`, else the "en" text, else the empty string.
inline std::string PickLang(const LangTexts& texts, std::string_view lang) {
    if (auto it = texts.find(lang); it != texts.end()) return it->second;
    if (auto it = texts.find(std::string_view("en")); it != texts.end()) return it->second;
    return {};
}

}  // namespace escape
