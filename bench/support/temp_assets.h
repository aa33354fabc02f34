#pragma once
// A throw-away assets folder (Resources/ and Scenes/) for a benchmark run,
// removed again when the object goes.
#include <filesystem>
#include <string>
#include <string_view>

namespace escape::bench {

class TempAssets {
public:
    explicit TempAssets(std::string_view name);
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    // Writes Resources/<path> or Scenes/<path> (folders are made as needed).
    void Write(const std::string& relativePath, const std::string& text) const;
    // Copies a file of the shipped assets (relative to the assets folder).
    void CopyShipped(const std::string& relativePath) const;
    // The engine configuration of the shipped assets with another launch class.
    void WriteEngineConfig(const std::string& launchClassName) const;

private:
    std::filesystem::path dir_;
};

// The shipped assets folder.
std::filesystem::path ShippedAssets();

}  // namespace escape::bench
