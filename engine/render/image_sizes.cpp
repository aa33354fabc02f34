/*
 * Finds an image's pixel size from its first bytes, without decoding it. SizeOf answers from the
 * cache or runs the installed probe, falling back to ProbeHeader, which reads the start of the
 * file and hands it to ProbeText. That tries the fixed PNG layout first and then looks for an svg
 * tag, whose size comes from its width and height attributes or else its view box. A header that
 * cannot be understood gives nullopt rather than an error, and SizeOf caches that answer too.
 */
#include "engine/render/image_sizes.h"

#include <cstdlib>
#include <fstream>
#include <charconv>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <string>

namespace escape {

namespace {

std::optional<ImageSize> ProbePng(const std::string& head) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The size check comes first because the reads below go up to byte 23. IHDR must be the first
    // chunk, so its type sits at byte 12, after the 8-byte signature and the 4-byte length.
    if (head.size() < 24 || head.compare(0, 8, std::string(kSignature, 8)) != 0 || head.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        // Each byte goes through unsigned char first; where char is signed, a byte of 0x80 or more
        // would otherwise extend its sign over the higher bits. Bytes 00 00 01 40 give 256 + 64 =
        // 320.
        return (static_cast<uint32_t>(static_cast<unsigned char>(head[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(head[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(head[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(head[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    // The limit of 1048576 a side also guarantees that the casts to int below cannot overflow.
    if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the caller's text, so it lives only as long as that text does.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The quoted value of an attribute of the tag (`name = "value"` or with
// single quotes), when the tag has it.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Searching for "width" also hits "stroke-width"; the character before that hit is '-',
        // not a space, so the search moves on.
        if (at == 0 || !IsSpace(tag[at - 1])) continue;  // part of a longer name
        size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t close = tag.find(tag[i], i + 1);
        // The value has no closing quote, as when the text read stops in the middle of the tag.
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// A plain length in pixels ("80", "80.5", "80px"); other units do not count.
double Pixels(std::string_view value) {
    value = Trim(value);
    if (value.size() > 2 && value.substr(value.size() - 2) == "px") value = Trim(value.substr(0, value.size() - 2));
    // Zero stands for "no usable length" and sends ProbeSvg to the view box.
    if (value.empty() || value.front() == '-' || value.front() == '+') return 0;
    double v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v, std::chars_format::fixed);
    // The whole value must be consumed: "100%" and "5em" stop early and give 0, and so does "1e3",
    // since the fixed format takes no exponent.
    return ec == std::errc() && end == value.data() + value.size() ? v : 0;
}

// The width and height of a view box "minX minY width height" (spaces or commas between).
std::optional<std::pair<double, double>> ViewBoxSize(std::string_view value) {
    double numbers[4];
    for (double& n : numbers) {
        while (!value.empty() && (IsSpace(value.front()) || value.front() == ',')) value.remove_prefix(1);
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n, std::chars_format::fixed);
        if (ec != std::errc()) return std::nullopt;
        value.remove_prefix(static_cast<size_t>(end - value.data()));
    }
    // Exactly four numbers are accepted, so anything but spaces after the fourth refuses the box.
    // "0 0 24 16" gives 24 and 16; the first two are parsed only to get past them.
    if (!Trim(value).empty()) return std::nullopt;
    return std::pair{numbers[2], numbers[3]};
}

std::optional<ImageSize> ProbeSvg(std::string_view text) {
    auto start = text.find("<svg");
    if (start == std::string_view::npos) return std::nullopt;
    auto end = text.find('>', start);
    // Only the root tag is searched, so attributes of elements inside the drawing cannot be taken
    // for its size.
    std::string_view tag = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    auto length = [&](std::string_view name) {
        auto value = Attribute(tag, name);
        return value ? Pixels(*value) : 0.0;
    };
    double w = length("width"), h = length("height");
    // One missing length is enough to take both from the view box; the two sources are never
    // mixed.
    if (w <= 0 || h <= 0) {
        auto box = Attribute(tag, "viewBox");
        auto size = box ? ViewBoxSize(*box) : std::nullopt;
        if (!size) return std::nullopt;
        std::tie(w, h) = *size;
    }
    // Written as !(w > 0) so that NaN, which from_chars can parse, is refused as well.
    if (!(w > 0) || !(h > 0) || w > 1 << 20 || h > 1 << 20) return std::nullopt;
    // Rounds to the nearest pixel: 80.5 becomes 81 and 80.4 becomes 80.
    return ImageSize{static_cast<int>(w + 0.5), static_cast<int>(h + 0.5)};
}

}  // namespace

std::optional<ImageSize> ImageSizes::ProbeHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer ends the read early, which is no failure here; gcount tells
    // how many bytes are real, and the zero padding is cut off.
    head.resize(static_cast<size_t>(in.gcount()));
    return ProbeText(head);
}

std::optional<ImageSize> ImageSizes::ProbeText(std::string_view head) {
    if (auto png = ProbePng(std::string(head.substr(0, 24)))) return png;
    return ProbeSvg(head);
}

void ImageSizes::SetProbe(Probe probe) {
    probe_ = std::move(probe);
    // Sizes and failures found by the former probe would otherwise keep being returned.
    cache_.clear();
}

std::optional<ImageSize> ImageSizes::SizeOf(const std::filesystem::path& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    auto size = probe_ ? probe_(file) : ProbeHeader(file);
    // Failures are stored as well, so a file that could not be read is not probed again until
    // SetProbe empties the cache.
    cache_.emplace(file, size);
    return size;
}

}  // namespace escape
