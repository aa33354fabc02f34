#include "game/data/rz_encrypt.h"

#include <cstdint>
#include <cstring>

#include "game/data/base64.h"

namespace escape {

namespace {

// Words are little-endian in the byte stream whatever the machine's order;
// the compilers turn these shifts into plain loads and stores.
std::uint32_t LoadWord(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreWord(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

// The block routines run over words held as such or over the byte buffer
// that is handed back to the caller, so a call makes a single buffer.
struct WordArray {
    std::uint32_t* words;
    std::uint32_t Get(std::uint32_t i) const { return words[i]; }
    void Set(std::uint32_t i, std::uint32_t w) const { words[i] = w; }
};

struct ByteWords {
    std::uint8_t* bytes;
    std::uint32_t Get(std::uint32_t i) const { return LoadWord(bytes + 4 * static_cast<size_t>(i)); }
    void Set(std::uint32_t i, std::uint32_t w) const { StoreWord(bytes + 4 * static_cast<size_t>(i), w); }
};

inline std::uint32_t Mix(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::uint32_t p, std::uint32_t e,
                         const std::uint32_t (&k)[4]) {
    return ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

template <typename Words>
void Encipher(Words v, size_t count, const std::uint32_t (&key)[4]) {
    if (count < 2) return;
    // A local copy of the key: stores through a byte buffer could otherwise
    // alias the caller's key and force it to be reloaded every step.
    const std::uint32_t k[4] = {key[0], key[1], key[2], key[3]};
    const std::uint32_t n = static_cast<std::uint32_t>(count) - 1;
    std::uint32_t z = v.Get(n), y, sum = 0, e;
    std::uint32_t q = 6 + 52 / static_cast<std::uint32_t>(count);
    while (q-- > 0) {
        sum += RZEncrypt::delta;
        e = sum >> 2 & 3;
        std::uint32_t p;
        for (p = 0; p < n; ++p) {
            y = v.Get(p + 1);
            z = v.Get(p) + Mix(sum, y, z, p, e, k);
            v.Set(p, z);
        }
        y = v.Get(0);
        z = v.Get(n) + Mix(sum, y, z, p, e, k);
        v.Set(n, z);
    }
}

template <typename Words>
void Decipher(Words v, size_t count, const std::uint32_t (&key)[4]) {
    if (count < 2) return;
    const std::uint32_t k[4] = {key[0], key[1], key[2], key[3]};
    const std::uint32_t n = static_cast<std::uint32_t>(count) - 1;
    std::uint32_t z, y = v.Get(0), e;
    std::uint32_t q = 6 + 52 / static_cast<std::uint32_t>(count);
    std::uint32_t sum = q * RZEncrypt::delta;
    while (sum != 0) {
        e = sum >> 2 & 3;
        std::uint32_t p;
        for (p = n; p > 0; --p) {
            z = v.Get(p - 1);
            y = v.Get(p) - Mix(sum, y, z, p, e, k);
            v.Set(p, y);
        }
        z = v.Get(n);
        y = v.Get(0) - Mix(sum, y, z, p, e, k);
        v.Set(0, y);
        sum -= RZEncrypt::delta;
    }
}

}  // namespace

void RZEncrypt::FixKey(ByteView key, std::uint32_t (&k)[4]) {
    std::uint8_t fixed[16] = {};
    size_t n = key.size() < 16 ? key.size() : 16;
    for (size_t i = 0; i < n; ++i) fixed[i] = key.data()[i];
    for (int w = 0; w < 4; ++w) {
        k[w] = static_cast<std::uint32_t>(fixed[4 * w]) | static_cast<std::uint32_t>(fixed[4 * w + 1]) << 8 |
               static_cast<std::uint32_t>(fixed[4 * w + 2]) << 16 | static_cast<std::uint32_t>(fixed[4 * w + 3]) << 24;
    }
}

void RZEncrypt::EncryptBlock(std::span<std::uint32_t> v, const std::uint32_t (&k)[4]) {
    Encipher(WordArray{v.data()}, v.size(), k);
}

void RZEncrypt::DecryptBlock(std::span<std::uint32_t> v, const std::uint32_t (&k)[4]) {
    Decipher(WordArray{v.data()}, v.size(), k);
}

Bytes RZEncrypt::Encrypt(ByteView data, ByteView key) {
    if (data.empty()) return {};
    std::uint32_t k[4];
    FixKey(key, k);
    // The data zero-padded to whole words, then the length word; enciphered
    // in place, this buffer is the result.
    const size_t n = data.size();
    const size_t words = (n + 3) / 4 + 1;
    Bytes out(words * 4);
    std::memcpy(out.data(), data.data(), n);
    StoreWord(out.data() + 4 * (words - 1), static_cast<std::uint32_t>(n));
    Encipher(ByteWords{out.data()}, words, k);
    return out;
}

std::string RZEncrypt::EncryptToBase64String(ByteView data, ByteView key) {
    return base64::Encode(Encrypt(data, key));
}

std::optional<Bytes> RZEncrypt::Decrypt(ByteView data, ByteView key) {
    if (data.empty()) return Bytes{};
    std::uint32_t k[4];
    FixKey(key, k);
    const size_t words = (data.size() + 3) / 4;
    Bytes out(words * 4);
    std::memcpy(out.data(), data.data(), data.size());
    Decipher(ByteWords{out.data()}, words, k);
    // The trailing length word must point into the last word before it.
    const std::int64_t whole = static_cast<std::int64_t>(words) * 4;
    const std::int64_t m = LoadWord(out.data() + 4 * (words - 1));
    if (m < whole - 7 || m > whole - 4) return std::nullopt;
    out.resize(static_cast<size_t>(m));
    return out;
}

std::optional<Bytes> RZEncrypt::DecryptBase64String(std::string_view data, ByteView key) {
    auto raw = base64::Decode(data);
    if (!raw) return std::nullopt;
    return Decrypt(*raw, key);
}

std::optional<std::string> RZEncrypt::DecryptToString(ByteView data, ByteView key) {
    auto bytes = Decrypt(data, key);
    if (!bytes) return std::nullopt;
    return ToText(*bytes);
}

std::optional<std::string> RZEncrypt::DecryptBase64StringToString(std::string_view data, ByteView key) {
    auto bytes = DecryptBase64String(data, key);
    if (!bytes) return std::nullopt;
    return ToText(*bytes);
}

}  // namespace escape
