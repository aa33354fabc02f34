#pragma once
// Throw-away folders for tests: each has a name of its own (tests of several
// processes run at once), and goes with everything in it when the object goes.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace escape::testing {

class TempFolder {
public:
    explicit TempFolder(std::string_view stem = "escape-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // Writes a file below the folder, making the folders on its way.
    void Write(const std::filesystem::path& relative, std::string_view text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    void Write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) const {
        Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    std::filesystem::path path_;
};

// An assets folder: Scenes/ and Resources/ below its root.
class TempAssets : public TempFolder {
public:
    TempAssets() : TempFolder("escape-assets") {
        std::filesystem::create_directories(Path() / "Scenes");
        std::filesystem::create_directories(Path() / "Resources");
    }
    const std::filesystem::path& Root() const { return Path(); }
};

}  // namespace escape::testing
