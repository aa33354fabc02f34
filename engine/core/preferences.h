#pragma once
// Stored preferences: small named values kept in a JSON file in the user's
// configuration folder. Changes are written at the end of the frame (or on
// Save), atomically: a new file is written and renamed over the old one.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace escape {

class Preferences {
public:
    Preferences() = default;
    explicit Preferences(std::filesystem::path file);

    void SetFile(std::filesystem::path file);
    const std::filesystem::path& File() const { return file_; }

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes; false when the file could not be written.
    bool Save();
    bool Dirty() const { return dirty_; }

private:
    void Load();
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
};

// Writes `bytes` to `file` so that a crash leaves the old or the new content:
// a temporary file beside it is written, flushed to disk and renamed over it.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace escape
