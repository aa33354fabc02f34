#include "game/data/save_file_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace escape {

namespace {
constexpr std::string_view kDamagedTag = ".corrupt-";
constexpr size_t kStampLength = 16;  // "YYYYMMDDTHHMMSSZ"

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool IsStamp(std::string_view s) {
    if (s.size() != kStampLength || s[8] != 'T' || s[15] != 'Z') return false;
    for (size_t i = 0; i < kStampLength; ++i)
        if (i != 8 && i != 15 && (s[i] < '0' || s[i] > '9')) return false;
    return true;
}

// A damaged copy named by MoveAside; the stamp is fixed-width, so (stamp, number) orders by age.
struct DamagedCopy {
    std::string stamp;
    int number = 1;  // 1 for the unnumbered first copy of a second
    std::string name;

    bool operator<(const DamagedCopy& o) const {
        return stamp != o.stamp ? stamp < o.stamp : number < o.number;
    }
};

std::optional<DamagedCopy> ParseDamagedCopy(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view rest = name.substr(prefix.size());
    if (rest.size() < kStampLength || !IsStamp(rest.substr(0, kStampLength))) return std::nullopt;
    std::string_view tail = rest.substr(kStampLength);
    int number = 1;
    if (!tail.empty()) {
        if (tail[0] != '-') return std::nullopt;
        auto [end, ec] = std::from_chars(tail.data() + 1, tail.data() + tail.size(), number);
        if (ec != std::errc{} || end != tail.data() + tail.size() || number < 2) return std::nullopt;
    }
    return DamagedCopy{std::string(rest.substr(0, kStampLength)), number, std::string(name)};
}
}  // namespace

SaveFileStore::SaveFileStore(std::shared_ptr<ISaveFileSystem> fs) : fs_(std::move(fs)) {}

std::filesystem::path SaveFileStore::BackupOf(const std::filesystem::path& file) { return WithSuffix(file, ".bak"); }
std::filesystem::path SaveFileStore::TempOf(const std::filesystem::path& file) { return WithSuffix(file, ".tmp"); }

bool SaveFileStore::Write(const std::filesystem::path& file, ByteView bytes, const GoodCheck& isGood) {
    const auto folder = file.parent_path();
    const auto temp = TempOf(file);

    if (!fs_->CreateDirectories(folder)) return false;
    if (!fs_->WriteDurably(temp, bytes)) {
        fs_->Remove(temp);
        return false;
    }
    // Keep the content being replaced as the backup, but only when it is a
    // good save: a damaged file must not push out a good backup.
    if (fs_->Exists(file)) {
        Bytes old;
        if (fs_->ReadAll(file, old) && (!isGood || isGood(old))) refreshBackup(BackupOf(file), old);
    }
    if (!fs_->Replace(temp, file)) {
        fs_->Remove(temp);
        return false;
    }
    return fs_->SyncDirectory(folder);
}

void SaveFileStore::refreshBackup(const std::filesystem::path& backup, ByteView old) {
    const auto backupTemp = TempOf(backup);
    if (fs_->WriteDurably(backupTemp, old) && fs_->Replace(backupTemp, backup)) {
        blockedBackups_.erase(backup);
        return;
    }
    fs_->Remove(backupTemp);
    // Losing the newest progress would be worse than an older backup: the save goes on.
    if (blockedBackups_.insert(backup).second)
        Log::Warning(backup.string() +
                     ": the backup could not be refreshed; saves go on, the backup keeps what it had");
}

std::optional<std::filesystem::path> SaveFileStore::MoveAside(const std::filesystem::path& file) {
    const auto folder = file.parent_path();
    const std::string prefix = file.filename().string() + std::string(kDamagedTag);
    std::vector<DamagedCopy> copies;
    for (const std::string& name : fs_->ListNames(folder)) {
        auto copy = ParseDamagedCopy(name, prefix);
        if (copy && fs_->Exists(folder / name)) copies.push_back(std::move(*copy));
    }

    // Numbered after every copy of the same second, not into a gap left by a
    // deleted one, so that the names keep the age order.
    const std::string stamp = UtcStamp();
    int number = 1;
    for (const auto& c : copies)
        if (c.stamp == stamp) number = std::max(number, c.number + 1);
    auto nameFor = [&](int n) {
        return WithSuffix(file, std::string(kDamagedTag) + stamp + (n == 1 ? "" : "-" + std::to_string(n)));
    };
    std::filesystem::path target = nameFor(number);
    while (fs_->Exists(target)) target = nameFor(++number);

    std::optional<std::filesystem::path> moved;
    if (fs_->Replace(file, target)) {
        moved = target;
    } else {
        // A rename can fail where a copy works (another device); then the copy is
        // the kept one and the damaged file may be replaced by the next save.
        Bytes bytes;
        if (fs_->ReadAll(file, bytes) && fs_->WriteDurably(target, bytes)) moved = target;
    }
    if (!moved) return std::nullopt;

    // The new copy counts as one of the kept ones; of the others the newest stay.
    std::sort(copies.begin(), copies.end(), [](const DamagedCopy& a, const DamagedCopy& b) { return b < a; });
    for (size_t i = kKeptDamagedCopies - 1; i < copies.size(); ++i) fs_->Remove(folder / copies[i].name);
    return moved;
}

}  // namespace escape
