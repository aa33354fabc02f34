/*
 * Keeps named int, float and string values in memory as one JSON object and writes them to a file
 * as a whole. Choosing a file replaces the values in memory with that file's contents. Setters and
 * deletions touch memory only and mark it dirty; nothing reaches disk until Save, which goes
 * through the atomic file writer.
 */
#include "engine/core/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace escape {

// Writes a temporary file beside the target, then renames it over the target, so a failure before
// the rename leaves the old contents in place.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    // The error code keeps this from throwing; a directory that could not be made shows up as a
    // failed open below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // A write may take fewer bytes than asked: with 100 bytes and 60 taken, the next round
        // offers the last 40.
        written += static_cast<size_t>(n);
    }
    // Synced before the rename, or a crash could leave the final name on incomplete data.
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    if (file.has_parent_path()) {
        int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

Preferences::Preferences(std::filesystem::path file) { SetFile(std::move(file)); }

void Preferences::SetFile(std::filesystem::path file) {
    // Unsaved changes for the former file are dropped here, so call Save first to keep them.
    file_ = std::move(file);
    values_ = nlohmann::json::object();
    dirty_ = false;
    Load();
}

void Preferences::Load() {
    std::string text;
    if (file_.empty() || !Resources::ReadFile(file_, text)) return;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("preferences: " + file_.string() + " is damaged; starting with none");
        return;
    }
    values_ = std::move(j);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(std::string(key));
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(std::string(key));
    // Types must match: a stored 2 yields the fallback, while SetFloat's 2 is written as 2.0 and
    // reads back as a float.
    return it != values_.end() && it->is_number_float() ? it->get<float>() : fallback;
}
std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(std::string(key));
    return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}
void Preferences::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = static_cast<double>(value) + 0.0;
    // Keep floats distinguishable from ints in the file.
    if (values_[std::string(key)].is_number_integer()) values_[std::string(key)] = static_cast<double>(value);
    dirty_ = true;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}
bool Preferences::HasKey(std::string_view key) const { return values_.contains(std::string(key)); }
void Preferences::DeleteKey(std::string_view key) {
    values_.erase(std::string(key));
    dirty_ = true;
}
void Preferences::DeleteAll() {
    values_ = nlohmann::json::object();
    dirty_ = true;
}

bool Preferences::Save() {
    if (!dirty_ || file_.empty()) return true;
    if (!WriteFileAtomically(file_, values_.dump(2))) {
        Log::Error("preferences: could not write " + file_.string());
        return false;
    }
    // Cleared only after a successful write, so a failed save is tried again on the next call.
    dirty_ = false;
    return true;
}

}  // namespace escape
