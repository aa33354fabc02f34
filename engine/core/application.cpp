/*
 * Turns locale tags into a system language and finds the user's data and configuration folders
 * from the environment. The functions are static and neither read nor change an Application
 * object, so storing their results is up to the caller.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace escape {

SystemLanguage Application::LanguageFromTag(const std::string& raw) {
    std::string tag;
    for (char c : raw) {
        if (c == '.' || c == '@') break;  // drop encodings and modifiers
        // Case and separator are evened out so that one set of tests serves all spellings:
        // "zh_TW.UTF-8" becomes "zh-tw".
        tag.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c == '_' ? '-' : c))));
    }
    auto starts = [&](const char* p) { return tag.rfind(p, 0) == 0; };
    if (starts("zh")) {
        // Traditional is tested first, so "zh-Hant-CN" counts as Traditional despite its region. A
        // bare "zh" matches neither group and stays plain Chinese.
        if (tag.find("hant") != std::string::npos || tag.find("-tw") != std::string::npos ||
            tag.find("-hk") != std::string::npos || tag.find("-mo") != std::string::npos)
            return SystemLanguage::ChineseTraditional;
        if (tag.find("hans") != std::string::npos || tag.find("-cn") != std::string::npos ||
            tag.find("-sg") != std::string::npos)
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    if (starts("ja") || starts("jp")) return SystemLanguage::Japanese;
    if (starts("ko")) return SystemLanguage::Korean;
    // "C.UTF-8" has been cut to "c" by now. That is compared whole, since as a prefix it would
    // also catch "cs".
    if (starts("en") || tag == "c" || tag == "posix" || tag.empty()) return SystemLanguage::English;
    if (starts("fr")) return SystemLanguage::French;
    if (starts("de")) return SystemLanguage::German;
    if (starts("es")) return SystemLanguage::Spanish;
    if (starts("ru")) return SystemLanguage::Russian;
    return SystemLanguage::Other;
}

namespace {
// The base directory specification: a relative path in the variable is invalid and ignored.
std::filesystem::path FromEnv(const char* xdg, const char* fallback) {
    if (const char* v = std::getenv(xdg); v && *v == '/') return v;
    // An empty HOME counts as unset, which leaves the system's temporary folder as the last
    // resort.
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / fallback;
    return std::filesystem::temp_directory_path();
}
}  // namespace

std::filesystem::path Application::UserDataFolder() { return FromEnv("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path Application::UserConfigFolder() { return FromEnv("XDG_CONFIG_HOME", ".config"); }

}  // namespace escape
