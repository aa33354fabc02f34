/*
 * Turns bytes into Base64 text and back, three bytes to four characters at a time. Encode indexes
 * the alphabet directly, while Decode looks characters up in a reverse table computed from that
 * alphabet at compile time, so the two directions cannot drift apart. Decode gives up at the first
 * malformed quantum and then returns none of the bytes gathered before it.
 */
#include "game/data/base64.h"

#include <array>

namespace escape::base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeReverse() {
    std::array<int, 256> r{};
    // -1 marks characters outside the alphabet, "=" included; 0 cannot do so, being the value of
    // "A".
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = i;
    return r;
}
constexpr auto kReverse = MakeReverse();
}  // namespace

std::string Encode(ByteView bytes) {
    std::string out;
    // Rounds up to whole quanta: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    const std::uint8_t* p = bytes.data();
    size_t n = bytes.size();
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left over fills two characters, the second with four zero bits at its end: "M"
    // (0x4D) becomes "TQ==".
    if (n - i == 1) {
        std::uint32_t v = p[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (n - i == 2) {
        std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<Bytes> Decode(std::string_view text) {
    // Empty text passes and decodes to empty bytes, not to null.
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding only at the end of the last quantum, at most two.
                if (!last || k < 2) return std::nullopt;
                ++pad;
                // Padding shifts too, so the first byte sits at bits 16 to 23 whatever the pad
                // count; "TQ==" gives 0x4D0000, of which one byte is kept.
                v <<= 6;
                continue;
            }
            // Refuses a character after padding, as in "AB=C".
            if (pad > 0) return std::nullopt;
            // Without the cast, characters from 0x80 up would be negative indexes where char is
            // signed.
            int d = kReverse[static_cast<unsigned char>(c)];
            if (d < 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace escape::base64
