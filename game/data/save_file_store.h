#pragma once
// Writes a file so that no failure loses what was there: the new content goes
// to "<file>.tmp" and is flushed to the disk; the previous good content is
// kept as "<file>.bak" (itself written beside and renamed into place); then
// the new file replaces the old one in one rename. At every point either the
// old or the new content is at <file>, and the previous good one in the backup.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

    // Moves a damaged file out of the way to "<file>.corrupt-<UTC time>" and
    // returns where it went; null when it could be neither moved nor copied.
    std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

    ISaveFileSystem& FileSystem() { return *fs_; }
    void SetFileSystem(std::shared_ptr<ISaveFileSystem> fs) { fs_ = std::move(fs); }

private:
    std::shared_ptr<ISaveFileSystem> fs_;
};

}  // namespace escape
