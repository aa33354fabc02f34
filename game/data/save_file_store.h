#pragma once
// Writes a file so that no failure loses what was there: the new content goes
// to "<file>.tmp" and is flushed to the disk; the previous good content is
// kept as "<file>.bak" (itself written beside and renamed into place); then
// the new file replaces the old one in one rename. At every point either the
// old or the new content is at <file>, and the previous good one in the backup.
// A backup that cannot be refreshed (something that is not a file in its
// place, no room for a second copy) does not hold the save back: the backup
// then keeps what it had, and the log says so once until a refresh works again.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "game/data/byte_view.h"
#include "game/data/save_file_system.h"

namespace escape {

class SaveFileStore {
public:
    // Whether some bytes are a good save (worth keeping as the backup).
    using GoodCheck = std::function<bool(const Bytes&)>;

    explicit SaveFileStore(std::shared_ptr<ISaveFileSystem> fs = MakeDiskFileSystem());

    static std::filesystem::path BackupOf(const std::filesystem::path& file);
    static std::filesystem::path TempOf(const std::filesystem::path& file);

    // False when the new content is not known to be in place and durable
    // (the file then holds the old content, or the new one when only the
    // final folder sync failed).
    bool Write(const std::filesystem::path& file, ByteView bytes, const GoodCheck& isGood);

    bool Exists(const std::filesystem::path& file) { return fs_->Exists(file); }
    bool Read(const std::filesystem::path& file, Bytes& out) { return fs_->ReadAll(file, out); }

    // Moves a damaged file out of the way to "<file>.corrupt-<UTC time>" (a
    // second one within the same second gets "-2", then "-3", ...) and returns
    // where it went; null when it could be neither moved nor copied.
    // Only the newest kKeptDamagedCopies of a file's damaged copies are kept,
    // so that a save damaged at every start does not fill the data folder: once
    // the new one is in place the oldest others, by the time and number in their
    // names, are deleted. The one just moved is always kept, even when the clock
    // went back; files not named in that form are left alone.
    std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);
    static constexpr size_t kKeptDamagedCopies = 5;

    ISaveFileSystem& FileSystem() { return *fs_; }
    void SetFileSystem(std::shared_ptr<ISaveFileSystem> fs) { fs_ = std::move(fs); }

private:
    void refreshBackup(const std::filesystem::path& backup, ByteView old);

    std::shared_ptr<ISaveFileSystem> fs_;
    // Backups whose failed refresh has been logged, so that it is said once and not on every save.
    std::set<std::filesystem::path> blockedBackups_;
};

}  // namespace escape
