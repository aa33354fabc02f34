/*
 * Supplies an owning byte buffer and a non-owning view, so that one parameter type accepts
 * buffers, spans, strings and literals. The view holds a pointer and a length, so its source must
 * outlive it and must not reallocate meanwhile. ToBytes and ToText make copies instead.
 */
#pragma once
// Bytes, and a view that takes either bytes or text (text is UTF-8 already).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace escape {

using Bytes = std::vector<std::uint8_t>;

class ByteView {
public:
    ByteView() = default;
    ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    ByteView(const Bytes& bytes) : bytes_(bytes) {}
    ByteView(std::string_view text)
        : bytes_(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) {}
    ByteView(const std::string& text) : ByteView(std::string_view(text)) {}
    // Lets literals convert implicitly, which would otherwise take two user-defined conversions.
    // The pointer must not be null, and the view ends before the first zero byte.
    ByteView(const char* text) : ByteView(std::string_view(text)) {}

    std::span<const std::uint8_t> Span() const { return bytes_; }
    const std::uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

private:
    std::span<const std::uint8_t> bytes_;
};

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace escape
