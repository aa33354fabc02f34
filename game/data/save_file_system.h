#pragma once
// The few file operations a safe save needs, behind an interface so that tests
// can make any one of them fail (a full disk, a crash mid-write).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/byte_view.h"

namespace escape {

class ISaveFileSystem {
public:
    virtual ~ISaveFileSystem() = default;
    virtual bool Exists(const std::filesystem::path& file) = 0;
    virtual bool ReadAll(const std::filesystem::path& file, Bytes& out) = 0;
    // Creates or truncates the file, writes every byte, flushes it to the disk and closes it.
    virtual bool WriteDurably(const std::filesystem::path& file, ByteView bytes) = 0;
    // Renames `from` over `to` in one step (the old `to`, if any, is gone afterwards).
    virtual bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes a file (never a directory).
    virtual bool Remove(const std::filesystem::path& file) = 0;
    virtual bool CreateDirectories(const std::filesystem::path& folder) = 0;
    // Makes the folder's entries (a rename) durable.
    virtual bool SyncDirectory(const std::filesystem::path& folder) = 0;
    // The names of the folder's entries (empty when it cannot be read).
    virtual std::vector<std::string> ListNames(const std::filesystem::path& folder) = 0;
};

// The real file system (POSIX).
class DiskFileSystem : public ISaveFileSystem {
public:
    bool Exists(const std::filesystem::path& file) override;
    bool ReadAll(const std::filesystem::path& file, Bytes& out) override;
    bool WriteDurably(const std::filesystem::path& file, ByteView bytes) override;
    bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool Remove(const std::filesystem::path& file) override;
    bool CreateDirectories(const std::filesystem::path& folder) override;
    bool SyncDirectory(const std::filesystem::path& folder) override;
    std::vector<std::string> ListNames(const std::filesystem::path& folder) override;
};

std::shared_ptr<ISaveFileSystem> MakeDiskFileSystem();

}  // namespace escape
