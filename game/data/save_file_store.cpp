#include "game/data/save_file_store.h"

#include <chrono>
#include <ctime>

namespace escape {

namespace {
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
}  // namespace

SaveFileStore::SaveFileStore(std::shared_ptr<ISaveFileSystem> fs) : fs_(std::move(fs)) {}

std::filesystem::path SaveFileStore::BackupOf(const std::filesystem::path& file) { return WithSuffix(file, ".bak"); }
std::filesystem::path SaveFileStore::TempOf(const std::filesystem::path& file) { return WithSuffix(file, ".tmp"); }

bool SaveFileStore::Write(const std::filesystem::path& file, ByteView bytes, const GoodCheck& isGood) {
    const auto folder = file.parent_path();
    const auto temp = TempOf(file);
    const auto backup = BackupOf(file);
    const auto backupTemp = TempOf(backup);

    if (!fs_->CreateDirectories(folder)) return false;
    if (!fs_->WriteDurably(temp, bytes)) {
        fs_->Remove(temp);
        return false;
    }
    // Keep the content being replaced as the backup, but only when it is a
    // good save: a damaged file must not push out a good backup.
    if (fs_->Exists(file)) {
        Bytes old;
        if (fs_->ReadAll(file, old) && (!isGood || isGood(old))) {
            if (!fs_->WriteDurably(backupTemp, old) || !fs_->Replace(backupTemp, backup)) {
                fs_->Remove(backupTemp);
                fs_->Remove(temp);
                return false;
            }
        }
    }
    if (!fs_->Replace(temp, file)) {
        fs_->Remove(temp);
        return false;
    }
    return fs_->SyncDirectory(folder);
}

std::optional<std::filesystem::path> SaveFileStore::MoveAside(const std::filesystem::path& file) {
    const std::string stamp = UtcStamp();
    std::filesystem::path target = WithSuffix(file, ".corrupt-" + stamp);
    for (int n = 2; fs_->Exists(target) && n < 100; ++n) target = WithSuffix(file, ".corrupt-" + stamp + "-" + std::to_string(n));
    if (fs_->Replace(file, target)) return target;
    // A rename can fail where a copy works (another device); then the copy is
    // the kept one and the damaged file may be replaced by the next save.
    Bytes bytes;
    if (fs_->ReadAll(file, bytes) && fs_->WriteDurably(target, bytes)) return target;
    return std::nullopt;
}

}  // namespace escape
