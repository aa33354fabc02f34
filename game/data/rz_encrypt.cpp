#include "game/data/rz_encrypt.h"

#include <cstdint>

#include "game/data/base64.h"

namespace escape {

void RZEncrypt::FixKey(ByteView key, std::uint32_t (&k)[4]) {
    std::uint8_t fixed[16] = {};
    size_t n = key.size() < 16 ? key.size() : 16;
    for (size_t i = 0; i < n; ++i) fixed[i] = key.data()[i];
    for (int w = 0; w < 4; ++w) {
        k[w] = static_cast<std::uint32_t>(fixed[4 * w]) | static_cast<std::uint32_t>(fixed[4 * w + 1]) << 8 |
               static_cast<std::uint32_t>(fixed[4 * w + 2]) << 16 | static_cast<std::uint32_t>(fixed[4 * w + 3]) << 24;
    }
}

std::vector<std::uint32_t> RZEncrypt::ToUInt32Array(ByteView data, bool includeLength) {
    size_t n = data.size();
    size_t words = (n + 3) / 4;
    std::vector<std::uint32_t> out(words + (includeLength ? 1 : 0), 0);
    for (size_t i = 0; i < n; ++i) out[i / 4] |= static_cast<std::uint32_t>(data.data()[i]) << (8 * (i % 4));
    if (includeLength) out.back() = static_cast<std::uint32_t>(n);
    return out;
}

std::optional<Bytes> RZEncrypt::ToByteArray(std::span<const std::uint32_t> data, bool includeLength) {
    std::int64_t n = static_cast<std::int64_t>(data.size()) * 4;
    if (includeLength) {
        if (data.empty()) return std::nullopt;
        std::int64_t m = data.back();
        if (m < n - 7 || m > n - 4) return std::nullopt;
        n = m;
    }
    Bytes out(static_cast<size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(data[i / 4] >> (8 * (i % 4)));
    return out;
}

std::uint32_t RZEncrypt::MX(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::uint32_t p, std::uint32_t e,
                            const std::uint32_t (&k)[4]) {
    return ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void RZEncrypt::EncryptBlock(std::span<std::uint32_t> v, const std::uint32_t (&k)[4]) {
    const size_t count = v.size();
    if (count < 2) return;
    const std::uint32_t n = static_cast<std::uint32_t>(count) - 1;
    std::uint32_t z = v[n], y, sum = 0, e;
    std::uint32_t q = 6 + 52 / static_cast<std::uint32_t>(count);
    while (q-- > 0) {
        sum += delta;
        e = sum >> 2 & 3;
        std::uint32_t p;
        for (p = 0; p < n; ++p) {
            y = v[p + 1];
            z = v[p] += MX(sum, y, z, p, e, k);
        }
        y = v[0];
        z = v[n] += MX(sum, y, z, p, e, k);
    }
}

void RZEncrypt::DecryptBlock(std::span<std::uint32_t> v, const std::uint32_t (&k)[4]) {
    const size_t count = v.size();
    if (count < 2) return;
    const std::uint32_t n = static_cast<std::uint32_t>(count) - 1;
    std::uint32_t z, y = v[0], e;
    std::uint32_t q = 6 + 52 / static_cast<std::uint32_t>(count);
    std::uint32_t sum = q * delta;
    while (sum != 0) {
        e = sum >> 2 & 3;
        std::uint32_t p;
        for (p = n; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= MX(sum, y, z, p, e, k);
        }
        z = v[n];
        y = v[0] -= MX(sum, y, z, p, e, k);
        sum -= delta;
    }
}

Bytes RZEncrypt::Encrypt(ByteView data, ByteView key) {
    if (data.empty()) return {};
    std::uint32_t k[4];
    FixKey(key, k);
    auto v = ToUInt32Array(data, true);
    EncryptBlock(v, k);
    return *ToByteArray(v, false);
}

std::string RZEncrypt::EncryptToBase64String(ByteView data, ByteView key) {
    return base64::Encode(Encrypt(data, key));
}

std::optional<Bytes> RZEncrypt::Decrypt(ByteView data, ByteView key) {
    if (data.empty()) return Bytes{};
    std::uint32_t k[4];
    FixKey(key, k);
    auto v = ToUInt32Array(data, false);
    DecryptBlock(v, k);
    return ToByteArray(v, true);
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
