#pragma once
// Helpers for the save tests: a temporary folder, and a file system that fails
// one chosen step, as a crash or a full disk would.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/data/save_file_system.h"
#include "tests/support/temp_folder.h"

namespace escape::test_support {

using TempFolder = escape::testing::TempFolder;

inline std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFileText(const std::filesystem::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << s;
}

// Forwards to the disk, but the failAt-th changing step (1-based) fails; a
// failing write leaves half of its bytes behind, as a crash during it would.
class FailingFileSystem : public ISaveFileSystem {
public:
    explicit FailingFileSystem(int failAt) : failAt_(failAt) {}
    bool Failed() const { return failed_; }
    int Steps() const { return step_; }

    bool Exists(const std::filesystem::path& f) override { return disk_.Exists(f); }
    bool ReadAll(const std::filesystem::path& f, Bytes& out) override { return disk_.ReadAll(f, out); }
    bool WriteDurably(const std::filesystem::path& f, ByteView bytes) override {
        if (Hit()) {
            disk_.WriteDurably(f, bytes.Span().first(bytes.size() / 2));
            return false;
        }
        return disk_.WriteDurably(f, bytes);
    }
    bool Replace(const std::filesystem::path& a, const std::filesystem::path& b) override {
        return !Hit() && disk_.Replace(a, b);
    }
    bool Remove(const std::filesystem::path& f) override { return !Hit() && disk_.Remove(f); }
    bool CreateDirectories(const std::filesystem::path& f) override { return !Hit() && disk_.CreateDirectories(f); }
    bool SyncDirectory(const std::filesystem::path& f) override { return !Hit() && disk_.SyncDirectory(f); }
    std::vector<std::string> ListNames(const std::filesystem::path& f) override { return disk_.ListNames(f); }

private:
    // After the first failure the "process" is gone: every later step fails too.
    bool Hit() {
        ++step_;
        if (failed_ || step_ == failAt_) failed_ = true;
        return failed_;
    }
    DiskFileSystem disk_;
    int failAt_;
    int step_ = 0;
    bool failed_ = false;
};

}  // namespace escape::test_support
