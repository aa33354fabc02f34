/*
 * Checks RZEncrypt, XXTEA encryption with a length word added, together with the Base64 coding
 * used for its text form. The block routines are compared with known vectors first; later tests
 * then use them to build or open cipher texts by hand and so check the byte interface on its own.
 * That interface packs bytes into little-endian words, appends the text length as a final word and
 * encrypts them all together. Decryption returns an empty optional when the length found does not
 * fit.
 */
#include "game/data/rz_encrypt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/base64.h"

namespace {

using escape::Bytes;
using escape::RZEncrypt;

// The key has four 32-bit words, and plain and cipher have the same number of words because the
// block routine adds nothing.
struct Vector {
    std::uint32_t key[4];
    std::vector<std::uint32_t> plain;
    std::vector<std::uint32_t> cipher;
};

// Published XXTEA reference vectors, as little-endian words.
const Vector kVectors[] = {
    {{0, 0, 0, 0}, {0, 0}, {0x053704ab, 0x575d8c80}},
    {{0x08040201, 0x80402010, 0xf8fcfeff, 0x80c0e0f0}, {0, 0}, {0xe28be7d1, 0x8a7246c7}},
    {{0xb979379e, 0xe973979b, 0x9e3779b9, 0x5651696b}, {0xffffffff, 0xffffffff}, {0xa80eed67, 0xc53f97e8}},
    // Longer arrays (16 and 10 rounds, every key word in use), computed with a
    // separate transcription of the published routine.
    {{0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210},
     {1, 2, 3, 4, 5},
     {0x806902bd, 0xdfb08fa9, 0xe71ff40c, 0x96b5121b, 0x46a67584}},
    {{0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210},
     {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66666666, 0x77777777, 0x88888888, 0x99999999,
      0xaaaaaaaa, 0xbbbbbbbb, 0xcccccccc, 0xdddddddd},
     {0xedc2cb2f, 0x83dbdef0, 0x390e1aa8, 0x2b07277d, 0x05f6b0ce, 0xbfec57f1, 0x059e44f5, 0x1621d5ba, 0x7e72df02,
      0x0179c430, 0x1aeb53f8, 0x1969d2fc, 0xed72ab51}},
};

TEST(RZEncrypt, BlockCipherMatchesReferenceVectors) {
    for (const auto& v : kVectors) {
        // A copy, because EncryptBlock and DecryptBlock work in place; the same copy is then
        // decrypted back.
        auto words = v.plain;
        RZEncrypt::EncryptBlock(words, v.key);
        EXPECT_EQ(words, v.cipher);
        RZEncrypt::DecryptBlock(words, v.key);
        EXPECT_EQ(words, v.plain);
    }
}

TEST(RZEncrypt, ByteInterfaceUsesLittleEndianWordsAndLengthWord) {
    // 8 zero bytes under the zero key: words {0, 0, 8}; checking against the
    // block routine on the same words pins the byte order and the framing.
    std::uint32_t k[4] = {0, 0, 0, 0};
    // Two zero data words followed by the byte count 8.
    std::vector<std::uint32_t> words = {0, 0, 8};
    RZEncrypt::EncryptBlock(words, k);
    Bytes expected;
    // Writes each word low byte first: 0x053704ab becomes ab 04 37 05.
    for (auto w : words)
        for (int b = 0; b < 4; ++b) expected.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
    EXPECT_EQ(RZEncrypt::Encrypt(Bytes(8, 0), Bytes(16, 0)), expected);
}

struct FramingCase {
    size_t textBytes;
    size_t cipherBytes;
};

TEST(RZEncrypt, FramedLengthIsFourTimesWordsPlusOne) {
    // The size is 4 * (data words + 1), with the data rounded up to whole words. Five bytes take
    // two data words plus the length, so 12 bytes; 100 bytes take 25 + 1 words, so 104.
    const FramingCase cases[] = {{1, 8}, {3, 8}, {4, 8}, {5, 12}, {8, 12}, {9, 16}, {100, 104}};
    for (const auto& c : cases) {
        std::string text(c.textBytes, 'a');
        Bytes out = RZEncrypt::Encrypt(text, "key");
        EXPECT_EQ(out.size(), c.cipherBytes) << c.textBytes;
        // The padding must not come back: the length word tells how many bytes of the last data
        // word are real.
        auto back = RZEncrypt::DecryptToString(out, "key");
        ASSERT_TRUE(back.has_value()) << c.textBytes;
        EXPECT_EQ(*back, text);
    }
}

TEST(RZEncrypt, FiveByteTextHasTwoDataWordsAndLengthFive) {
    std::uint32_t k[4];
    Bytes key = {'k', 'e', 'y'};
    // The first key byte goes into the low end of the word, and the bytes that a three-letter key
    // lacks are zero.
    k[0] = 'k' | ('e' << 8) | ('y' << 16);
    k[1] = k[2] = k[3] = 0;
    Bytes out = RZEncrypt::Encrypt("hello", key);
    ASSERT_EQ(out.size(), 12u);
    // The words start at zero, which the OR in the next loop relies on.
    std::vector<std::uint32_t> words(3);
    // Byte i belongs to word i / 4 at shift 8 * (i % 4), so byte 5 lands in word 1, shifted by 8.
    for (size_t i = 0; i < 12; ++i) words[i / 4] |= static_cast<std::uint32_t>(out[i]) << (8 * (i % 4));
    RZEncrypt::DecryptBlock(words, k);
    EXPECT_EQ(words[0], 0x6c6c6568u);  // "hell"
    EXPECT_EQ(words[1], 0x6fu);        // "o" and three zero bytes
    EXPECT_EQ(words[2], 5u);
}

// A 12-byte cipher text (N = 12) whose length word is m: only 5..8 pass.
TEST(RZEncrypt, LengthWordMustLieWithinTheLastWord) {
    std::uint32_t k[4] = {1, 2, 3, 4};
    Bytes key;
    for (auto w : k)
        for (int b = 0; b < 4; ++b) key.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
    // With two data words the text must end inside the second one. A length of 4 would have needed
    // only one word, and 9 would have needed three.
    for (std::uint32_t m : {0u, 4u, 5u, 6u, 8u, 9u, 12u, 0xffffffffu}) {
        // The data words spell abcd and efgh. Encrypting them directly with the block routine
        // allows length words that Encrypt itself would not write.
        std::vector<std::uint32_t> words = {0x64636261, 0x68676665, m};
        RZEncrypt::EncryptBlock(words, k);
        Bytes cipher;
        for (auto w : words)
            for (int b = 0; b < 4; ++b) cipher.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
        auto plain = RZEncrypt::Decrypt(cipher, key);
        bool inRange = m >= 5 && m <= 8;
        // Must stop on a mismatch, because the optional is dereferenced next.
        ASSERT_EQ(plain.has_value(), inRange) << m;
        if (inRange) {
            // Returns just the first m characters; for m = 6 that is abcdef.
            EXPECT_EQ(escape::ToText(*plain), std::string("abcdefgh").substr(0, m));
        }
    }
}

TEST(RZEncrypt, EmptyDataStaysEmpty) {
    // Empty input gets no length word, so the result has no bytes instead of four.
    EXPECT_TRUE(RZEncrypt::Encrypt("", "key").empty());
    auto back = RZEncrypt::DecryptToString(Bytes{}, "key");
    // Empty cipher text is a success with an empty text, distinct from the empty optional that
    // marks a failure.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, "");
    EXPECT_EQ(RZEncrypt::EncryptToBase64String("", "key"), "");
}

TEST(RZEncrypt, KeysAreCutOrZeroPaddedToSixteenBytes) {
    const std::string text = "{\"IsFirst\":true}";
    const std::string k16 = "0123456789abcdef";
    // Only the first 16 key bytes count, so longer keys that differ after them are the same key.
    EXPECT_EQ(RZEncrypt::Encrypt(text, k16 + "tail"), RZEncrypt::Encrypt(text, k16));
    EXPECT_EQ(RZEncrypt::Encrypt(text, k16 + "other tail"), RZEncrypt::Encrypt(text, k16));
    Bytes ten = escape::ToBytes("0123456789");
    // The ten-byte key filled up with zeros by hand must encrypt just like the short one.
    Bytes padded = ten;
    padded.resize(16, 0);
    EXPECT_EQ(RZEncrypt::Encrypt(text, ten), RZEncrypt::Encrypt(text, padded));
    EXPECT_NE(RZEncrypt::Encrypt(text, ten), RZEncrypt::Encrypt(text, k16));
}

TEST(RZEncrypt, WrongKeyOrDamageFailsTheFramingCheck) {
    // 40 bytes of text give 44 bytes of cipher: ten data words and the length word.
    Bytes cipher = RZEncrypt::Encrypt(std::string(40, 'x'), "right key");
    // The wrong key garbles the length word, and only the values 37 to 40 would be accepted.
    EXPECT_FALSE(RZEncrypt::Decrypt(cipher, "wrong key").has_value());
    Bytes flipped = cipher;
    // One flipped bit in the first word is enough, as the cipher mixes all words and the damage
    // reaches the length word.
    flipped[3] ^= 0x10;
    EXPECT_FALSE(RZEncrypt::Decrypt(flipped, "right key").has_value());
    // Cuts off exactly one word, so the size is still a multiple of four and the refusal has to
    // come from the length check.
    Bytes cut(cipher.begin(), cipher.end() - 4);
    EXPECT_FALSE(RZEncrypt::Decrypt(cut, "right key").has_value());
}

TEST(RZEncrypt, Base64VariantsRoundTrip) {
    // Holds multi-byte UTF-8 characters, so bytes above 0x7F have to survive the round trip.
    const std::string text = "Ünïcødé text, 中文";
    std::string b64 = RZEncrypt::EncryptToBase64String(text, "k");
    EXPECT_EQ(b64, escape::base64::Encode(RZEncrypt::Encrypt(text, "k")));
    auto back = RZEncrypt::DecryptBase64StringToString(b64, "k");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);
    auto bytes = RZEncrypt::DecryptBase64String(b64, "k");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(escape::ToText(*bytes), text);
    // Text that is not Base64 gives an empty optional before any decryption can take place.
    EXPECT_FALSE(RZEncrypt::DecryptBase64String("not base64!", "k").has_value());
}

struct B64Case {
    const char* plain;
    const char* encoded;
};

TEST(Base64, StandardAlphabetWithPadding) {
    // RFC 4648 test vectors.
    const B64Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                             {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        // Three bytes become four characters. One byte left over ends in two padding signs and two
        // in one, as in Zg== and Zm8=.
        EXPECT_EQ(escape::base64::Encode(std::string(c.plain)), c.encoded);
        auto d = escape::base64::Decode(c.encoded);
        ASSERT_TRUE(d.has_value()) << c.encoded;
        EXPECT_EQ(escape::ToText(*d), c.plain);
    }
    Bytes all;
    // Every byte value once. 256 is 85 * 3 + 1, so the end of the text is padded as well.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(*escape::base64::Decode(escape::base64::Encode(all)), all);
}

TEST(Base64, MalformedTextIsRefused) {
    // Covers missing, excess, leading and mid-text padding, two encoded texts joined together, a
    // trailing newline and the - sign of the URL-safe alphabet. Nothing is skipped or repaired.
    for (const char* bad : {"Zg=", "Zg", "Z===", "=Zg=", "Zg==Zg==", "Zm9v\n", "Zm9-", "Zm=v"})
        EXPECT_FALSE(escape::base64::Decode(bad).has_value()) << bad;
}

}  // namespace
