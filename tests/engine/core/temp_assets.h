#pragma once
// A throw-away assets folder (Scenes/ and Resources/) for tests that need
// files of their own, bad ones included. Removed when the test ends.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace escape::testing {

class TempAssets {
public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "escape-assets-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
        std::filesystem::create_directories(root_ / "Scenes");
        std::filesystem::create_directories(root_ / "Resources");
    }
    ~TempAssets() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Writes a file below the root ("Scenes/One.json", "Resources/Box.json").
    void Write(const std::string& relative, const std::string& text) const {
        auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
};

}  // namespace escape::testing
