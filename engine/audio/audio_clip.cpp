/*
 * Reads channel count, sample rate, frame count and length out of WAV and Ogg data held in memory,
 * without decoding any sound. LoadAudioClip finds the file, reads it whole, picks the parser by
 * extension and copies the result into a clip. A header that cannot be parsed still yields a clip,
 * with lengthKnown left false; a missing or unreadable file yields null.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>

#include "engine/core/log.h"

namespace escape {

namespace {
// Low byte first, whatever the host's byte order: 0x44 0xAC gives 68 + 172 * 256 = 44100. The
// caller checks that the bytes are there.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Widened before shifting, because a top byte of 0x80 or more would not fit a signed int after
    // << 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) { return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32); }
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The fixed part of an Ogg page header; its last byte counts the entries of the segment table that
// follows.
constexpr size_t kOggHeader = 27;
}  // namespace

// Example: a byte rate of 176400, a block align of 4 and 352800 data bytes give 88200 frames and 2
// seconds.
std::optional<AudioInfo> ReadWavInfo(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) return std::nullopt;
    uint32_t byteRate = 0;
    int channels = 0, frequency = 0, blockAlign = 0;
    std::optional<uint64_t> dataSize;
    size_t pos = 12;
    // A whole chunk header must fit, so body never passes the end and the subtraction for the data
    // chunk cannot wrap.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint64_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (Tag(chunk, "fmt ")) {
            if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
            channels = U16(bytes.data() + body + 2);
            frequency = static_cast<int>(U32(bytes.data() + body + 4));
            byteRate = U32(bytes.data() + body + 8);
            blockAlign = U16(bytes.data() + body + 12);
        } else if (Tag(chunk, "data")) {
            // A stream written before its length was known may claim more than is there.
            uint64_t available = bytes.size() - body;
            dataSize = size < available ? size : available;
        }
        // A chunk of size 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
        if (pos < body) break;  // overflow
    }
    // The byte rate divides below, so zero is refused; a zero block align only leaves the frame
    // count at 0.
    if (!dataSize || channels <= 0 || frequency <= 0 || byteRate == 0) return std::nullopt;
    AudioInfo info;
    info.channels = channels;
    info.frequency = frequency;
    info.samples = blockAlign > 0 ? static_cast<int64_t>(*dataSize / static_cast<uint64_t>(blockAlign)) : 0;
    info.length = static_cast<float>(static_cast<double>(*dataSize) / byteRate);
    return info;
}

std::optional<AudioInfo> ReadOggInfo(std::span<const uint8_t> bytes) {
    auto pageAt = [&](size_t pos) {
        // Checking the full fixed header here keeps the later reads of bytes 6 to 13 and 26 in
        // range.
        return pos + kOggHeader <= bytes.size() && Tag(bytes.data() + pos, "OggS") && bytes[pos + 4] == 0;
    };
    if (!pageAt(0)) return std::nullopt;
    // The first packet of the first page names the codec.
    size_t segments = bytes[26];
    // With one segment the packet starts at 28.
    size_t packet = kOggHeader + segments;
    if (packet > bytes.size()) return std::nullopt;
    AudioInfo info;
    int64_t preSkip = 0;
    const uint8_t* p = bytes.data() + packet;
    size_t left = bytes.size() - packet;
    if (left >= 16 && p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        info.channels = p[11];
        info.frequency = static_cast<int>(U32(p + 12));
    } else if (left >= 19 && std::memcmp(p, "OpusHead", 8) == 0) {
        info.channels = p[9];
        // Opus has the decoder drop this many samples at the start: granule 480312 with a skip of
        // 312 is 480000 samples, or 10 seconds.
        preSkip = U16(p + 10);
        info.frequency = 48000;  // Opus granule positions always count at 48 kHz
    } else {
        return std::nullopt;
    }
    // Also catches rates that turned negative in the cast to int.
    if (info.frequency <= 0) return std::nullopt;
    // The last page's granule position is the stream's sample count.
    for (size_t pos = bytes.size() - kOggHeader + 1; pos-- > 0;) {
        // Pages cannot be located from the end, so the scan steps back byte by byte from the last
        // offset where a header fits.
        if (!pageAt(pos)) continue;
        uint64_t granule = U64(bytes.data() + pos + 6);
        // The position is signed: -1 marks a page on which no packet ends, and
        // any other negative value is a damaged page, not a huge length.
        if (granule > static_cast<uint64_t>(INT64_MAX)) continue;
        int64_t samples = static_cast<int64_t>(granule) - preSkip;
        if (samples < 0) samples = 0;
        info.samples = samples;
        info.length = static_cast<float>(static_cast<double>(samples) / info.frequency);
        return info;
    }
    return std::nullopt;
}

std::shared_ptr<Resource> LoadAudioClip(Resources& store, const std::string& path) {
    auto file = store.FindFile(path, {".wav", ".ogg"});
    if (!file) return nullptr;
    std::string bytes;
    if (!Resources::ReadFile(*file, bytes)) {
        Log::Error(file->string() + ": could not be read");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->file = *file;
    clip->name = file->stem().string();
    clip->format = file->extension() == ".ogg" ? AudioFormat::Ogg : AudioFormat::Wav;
    // The view borrows bytes; the parsers return plain numbers, so nothing points into the buffer
    // afterwards.
    std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto info = clip->format == AudioFormat::Ogg ? ReadOggInfo(view) : ReadWavInfo(view);
    if (info) {
        clip->frequency = info->frequency;
        clip->channels = info->channels;
        clip->samples = info->samples;
        clip->length = info->length;
        clip->lengthKnown = true;
    } else {
        Log::Warning(file->string() + ": the sound header could not be read; the clip's length is unknown");
    }
    return clip;
}

}  // namespace escape
