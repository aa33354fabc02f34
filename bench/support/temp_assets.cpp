/*
 * Builds a private assets folder under the system's temporary directory, which callers fill with
 * text, copies of shipped files or an adapted engine configuration, and deletes it on destruction.
 */
#include "bench/support/temp_assets.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace escape::bench {

std::filesystem::path ShippedAssets() {
    if (const char* env = std::getenv("ESCAPE_ASSETS_DIR")) return env;
    return ESCAPE_BENCH_ASSETS_DIR;
}

TempAssets::TempAssets(std::string_view name) {
    // The random number in the folder's name keeps runs with the same name apart.
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           ("escape-bench-" + std::string(name) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_ / "Resources");
    std::filesystem::create_directories(dir_ / "Scenes");
}

TempAssets::~TempAssets() {
    // The error_code overload doesn't throw when removal fails, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TempAssets::Write(const std::string& relativePath, const std::string& text) const {
    std::filesystem::path file = dir_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A failed open leaves the stream failed too, so this test covers both.
    if (!out) throw std::runtime_error("could not write " + file.string());
}

void TempAssets::CopyShipped(const std::string& relativePath) const {
    std::filesystem::path to = dir_ / relativePath;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(ShippedAssets() / relativePath, to, std::filesystem::copy_options::overwrite_existing);
}

void TempAssets::WriteEngineConfig(const std::string& launchClassName) const {
    std::ifstream in(ShippedAssets() / "Resources" / "RZEngineConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    // An unreadable source leaves the text empty, and parse throws on that. The ordered type keeps
    // the file's key order.
    nlohmann::ordered_json config = nlohmann::ordered_json::parse(text.str());
    config["m_LaunchClassName"] = launchClassName;
    Write("Resources/RZEngineConfig.json", config.dump(2));
}

}  // namespace escape::bench
