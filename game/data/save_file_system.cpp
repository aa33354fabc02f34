/*
 * Carries out the save's file operations with POSIX calls and std::filesystem, reporting failure
 * through the return value. A safe save chains them: WriteDurably puts the bytes on disk under a
 * temporary name, Replace renames that file into place, and SyncDirectory makes the rename itself
 * durable.
 */
#include "game/data/save_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace escape {

// False for a missing file, a directory or a failed lookup alike.
bool DiskFileSystem::Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool DiskFileSystem::ReadAll(const std::filesystem::path& file, Bytes& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool DiskFileSystem::WriteDurably(const std::filesystem::path& file, ByteView bytes) {
    // O_TRUNC drops the old content at once, so a live save must be written under another name
    // first.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::uint8_t* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // One call may take only part: of 10000 bytes it may write 4096, and the loop goes on with
        // the remaining 5904. A signal before any byte was written (EINTR) just repeats the call.
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // Closed even after a failed write, so the descriptor does not leak; an error reported here
    // also fails the write.
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool DiskFileSystem::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool DiskFileSystem::Remove(const std::filesystem::path& file) {
    // unlink, not remove: an (empty) directory standing where a save file goes was not made by the save.
    return ::unlink(file.c_str()) == 0;
}

bool DiskFileSystem::CreateDirectories(const std::filesystem::path& folder) {
    if (folder.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Judged by what stands there now, so a folder that existed already counts as success.
    return std::filesystem::is_directory(folder, ec);
}

bool DiskFileSystem::SyncDirectory(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::vector<std::string> DiskFileSystem::ListNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    // An error ends the loop, keeping the names read so far.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

std::shared_ptr<ISaveFileSystem> MakeDiskFileSystem() { return std::make_shared<DiskFileSystem>(); }

}  // namespace escape
