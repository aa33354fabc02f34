#pragma once
// The pixel size of image files, known without a window. The default probe
// reads PNG headers and the width/height of an SVG's root element; the
// backend replaces it with one that decodes any format it supports. Per run
// (RunContext::Service<ImageSizes>()), cached by file.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace escape {

struct ImageSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const ImageSize&) const = default;
};

class ImageSizes {
public:
    using Probe = std::function<std::optional<ImageSize>(const std::filesystem::path&)>;

    // Replaces the probe (empty: the default one) and forgets cached sizes.
    void SetProbe(Probe probe);
    std::optional<ImageSize> SizeOf(const std::filesystem::path& file);

    // The default probe on its own (PNG and SVG).
    static std::optional<ImageSize> ProbeHeader(const std::filesystem::path& file);
    // The same over the first bytes of a file.
    static std::optional<ImageSize> ProbeText(std::string_view head);

private:
    Probe probe_;
    std::map<std::filesystem::path, std::optional<ImageSize>> cache_;
};

}  // namespace escape
