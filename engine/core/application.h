#pragma once
// Facts about the application and the device: identifier, persistent data
// folder, system language, platform, focus.
#include <filesystem>
#include <string>

namespace escape {

enum class SystemLanguage {
    Unknown,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Russian,
    Other
};

enum class RuntimePlatform { LinuxDesktop, Android, Headless };

struct Application {
    std::string identifier = "com.rz.escape";
    std::string version = "0.1.0";
    std::filesystem::path persistentDataPath;
    std::filesystem::path configPath;  // folder of stored preferences
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string languageTag = "en";  // as given (e.g. "zh-TW", "ja_JP.UTF-8")
    RuntimePlatform platform = RuntimePlatform::Headless;
    std::string channel;  // the sales channel this build was started for ("" when none was given)
    bool isFocused = true;
    int targetFrameRate = 60;
    // Network reachability as the platform reports it.
    bool reachableViaLocalArea = true;

    // Maps a language tag ("zh_CN.UTF-8", "zh-Hant", "ja", "ko-KR", "en_US") to a language.
    static SystemLanguage LanguageFromTag(const std::string& tag);
    // The user's data and configuration folders (XDG, then ~/.local/share and ~/.config).
    static std::filesystem::path UserDataFolder();
    static std::filesystem::path UserConfigFolder();
};

}  // namespace escape
