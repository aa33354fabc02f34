#pragma once
// Reading files in tests: any file whole, or one of the shipped assets by its
// path below the assets folder ("Resources/RZUICanvas.json").
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace escape::testing {

// The file's bytes, or "" when it cannot be read.
inline std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadShipped(const std::string& relative) {
    return ReadTextFile(std::filesystem::path(ESCAPE_ASSETS_DIR) / relative);
}

}  // namespace escape::testing
