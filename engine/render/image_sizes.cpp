#include "engine/render/image_sizes.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace escape {

namespace {

std::optional<ImageSize> ProbePng(const std::string& head) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (head.size() < 24 || head.compare(0, 8, std::string(kSignature, 8)) != 0 || head.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(head[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(head[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(head[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(head[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageSize> ProbeSvg(const std::string& text) {
    auto start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    auto end = text.find('>', start);
    std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto number = [&](const char* attribute) -> double {
        std::regex re(std::string("\\s") + attribute + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
        std::smatch m;
        if (!std::regex_search(tag, m, re)) return 0;
        return std::strtod(m[1].str().c_str(), nullptr);
    };
    double w = number("width"), h = number("height");
    if (w <= 0 || h <= 0) {
        // Fall back to the view box: "minX minY width height".
        std::regex re("viewBox\\s*=\\s*[\"']\\s*[-0-9.]+[\\s,]+[-0-9.]+[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)\\s*[\"']");
        std::smatch m;
        if (!std::regex_search(tag, m, re)) return std::nullopt;
        w = std::strtod(m[1].str().c_str(), nullptr);
        h = std::strtod(m[2].str().c_str(), nullptr);
    }
    if (w <= 0 || h <= 0 || w > 1 << 20 || h > 1 << 20) return std::nullopt;
    return ImageSize{static_cast<int>(w + 0.5), static_cast<int>(h + 0.5)};
}

}  // namespace

std::optional<ImageSize> ImageSizes::ProbeHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (auto png = ProbePng(head)) return png;
    return ProbeSvg(head);
}

void ImageSizes::SetProbe(Probe probe) {
    probe_ = std::move(probe);
    cache_.clear();
}

std::optional<ImageSize> ImageSizes::SizeOf(const std::filesystem::path& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    auto size = probe_ ? probe_(file) : ProbeHeader(file);
    cache_.emplace(file, size);
    return size;
}

}  // namespace escape
