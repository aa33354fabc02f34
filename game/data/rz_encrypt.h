#pragma once
// XXTEA (Corrected Block TEA, Wheeler and Needham) over bytes, text and
// Base64. The data is framed with a trailing length word before enciphering;
// deciphering checks that word and answers null when it does not fit (a
// damaged text or another key). Keys longer than 16 bytes are cut, shorter
// ones zero-padded.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/byte_view.h"

namespace escape {

class RZEncrypt {
public:
    RZEncrypt() = delete;

    static constexpr std::uint32_t delta = 0x9E3779B9u;

    static Bytes Encrypt(ByteView data, ByteView key);
    static std::string EncryptToBase64String(ByteView data, ByteView key);
    // Null when the framing check fails.
    static std::optional<Bytes> Decrypt(ByteView data, ByteView key);
    // Null also when the text is not Base64.
    static std::optional<Bytes> DecryptBase64String(std::string_view data, ByteView key);
    // The deciphered bytes as UTF-8 text; null when the framing check fails.
    static std::optional<std::string> DecryptToString(ByteView data, ByteView key);
    static std::optional<std::string> DecryptBase64StringToString(std::string_view data, ByteView key);

    // The block routines on words, with a key of four words (public for the
    // reference vectors, which are given as words).
    static void EncryptBlock(std::span<std::uint32_t> v, const std::uint32_t (&k)[4]);
    static void DecryptBlock(std::span<std::uint32_t> v, const std::uint32_t (&k)[4]);

private:
    static void FixKey(ByteView key, std::uint32_t (&k)[4]);
};

}  // namespace escape
