#pragma once
// Small sound files made in memory for the audio tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace escape::testing_audio {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A PCM WAV of `frames` silent frames; optionally a padded odd-sized chunk
// before the data, and a data size that claims more than is there.
inline std::vector<uint8_t> MakeWav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames,
                                    bool oddChunkFirst = false, uint32_t claimedExtra = 0) {
    uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    uint32_t dataSize = frames * block;
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // patched below
    PutTag(b, "WAVE");
    if (oddChunkFirst) {
        PutTag(b, "LIST");
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * block);
    Put16(b, block);
    Put16(b, bits);
    PutTag(b, "data");
    Put32(b, dataSize + claimedExtra);
    b.insert(b.end(), dataSize, 0);
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
}

// One Ogg page holding one packet (no CRC: the reader does not check it).
inline void PutOggPage(std::vector<uint8_t>& b, uint64_t granule, const std::vector<uint8_t>& packet) {
    PutTag(b, "OggS");
    b.push_back(0);  // version
    b.push_back(0);  // flags
    Put32(b, static_cast<uint32_t>(granule));
    Put32(b, static_cast<uint32_t>(granule >> 32));
    Put32(b, 1);  // serial
    Put32(b, 0);  // sequence
    Put32(b, 0);  // crc
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
}

inline std::vector<uint8_t> MakeOpus(uint16_t preSkip, uint64_t lastGranule) {
    std::vector<uint8_t> head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
    Put16(head, preSkip);
    Put32(head, 44100);  // the input rate, informational only
    Put16(head, 0);
    head.push_back(0);
    std::vector<uint8_t> b;
    PutOggPage(b, 0, head);
    PutOggPage(b, lastGranule, std::vector<uint8_t>(20, 7));
    return b;
}

inline void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace escape::testing_audio
