#pragma once
// An audio clip from the resource store ("Bgm/bgm" is Resources/Bgm/bgm.wav
// or .ogg). The clip keeps its file and what its header tells: length,
// sample rate, channels. A clip whose length cannot be read is still
// playable; its length reads as 0 and LengthKnown() as false.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/core/resources.h"

namespace escape {

enum class AudioFormat { Wav, Ogg };

class AudioClip : public Resource {
public:
    std::string name;             // the file name without folder and extension ("bgm")
    std::filesystem::path file;   // the file the mixer plays
    AudioFormat format = AudioFormat::Wav;
    float length = 0;             // seconds; 0 when unknown
    int frequency = 0;            // samples per second
    int channels = 0;
    int64_t samples = 0;          // sample frames

    bool LengthKnown() const { return lengthKnown; }
    bool lengthKnown = false;
};

// What a sound file's header says.
struct AudioInfo {
    int frequency = 0;
    int channels = 0;
    int64_t samples = 0;
    float length = 0;
};

// A RIFF/WAVE file: the "fmt " and "data" chunks, in any order, with other
// chunks skipped. nullopt when the header is damaged or not PCM-sized.
std::optional<AudioInfo> ReadWavInfo(std::span<const uint8_t> bytes);
// An Ogg Vorbis or Opus stream: the rate from the first packet, the length
// from the granule position of the last page.
std::optional<AudioInfo> ReadOggInfo(std::span<const uint8_t> bytes);

// The resource-store loader of AudioClip (registered by RegisterAudioTypes).
std::shared_ptr<Resource> LoadAudioClip(Resources& store, const std::string& path);

}  // namespace escape
