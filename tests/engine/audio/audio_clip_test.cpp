/*
 * Checks how sound bytes become clip data, first by parsing headers directly and then by loading
 * clips through a run's resources. The header tests pass bytes, mostly built in memory, to
 * ReadWavInfo and ReadOggInfo, whose result is empty when a header is refused. The ClipStore tests
 * write files into a temporary folder, point a run at it and load clips by path without the
 * extension. There an unreadable header is not fatal: the clip still loads, with its length
 * unknown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "audio_test_files.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "tests/support/temp_folder.h"

using namespace escape;
using namespace escape::testing_audio;

namespace {

TEST(WavHeader, LengthsFromTheHeader) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        float length;
        int rate, channels;
        int64_t frames;
    };
    // Length is frames divided by rate, so 2000 frames at 8000 Hz would be 0.25 s. The odd chunk
    // holds 3 bytes plus a pad byte, and a reader that skips only 3 would look for "fmt " one byte
    // early. The last case claims 101600 data bytes where 1600 exist, so the frame count must come
    // from the 800 frames present.
    const Case cases[] = {
        {"mono 16-bit", MakeWav(8000, 1, 16, 4000), 0.5f, 8000, 1, 4000},
        {"stereo 16-bit", MakeWav(44100, 2, 16, 44100), 1.0f, 44100, 2, 44100},
        {"mono 8-bit", MakeWav(11025, 1, 8, 2756), 2756.0f / 11025, 11025, 1, 2756},
        {"padded odd chunk before fmt", MakeWav(8000, 1, 16, 800, true), 0.1f, 8000, 1, 800},
        {"data size claims more than the file holds", MakeWav(8000, 1, 16, 800, false, 100000), 0.1f, 8000, 1, 800},
    };
    for (const Case& c : cases) {
        auto info = ReadWavInfo(c.bytes);
        ASSERT_TRUE(info) << c.name;
        EXPECT_NEAR(info->length, c.length, 1e-5) << c.name;
        EXPECT_EQ(info->frequency, c.rate) << c.name;
        EXPECT_EQ(info->channels, c.channels) << c.name;
        EXPECT_EQ(info->samples, c.frames) << c.name;
    }
}

TEST(WavHeader, DamagedHeadersAreRefused) {
    std::vector<uint8_t> good = MakeWav(8000, 1, 16, 100);
    std::vector<uint8_t> noRiff = good;
    noRiff[0] = 'X';
    // The plain header is 44 bytes, with the fmt body at 20 to 35 and the data chunk header after
    // it. This cut ends 4 bytes into the fmt body; the cut at 36 keeps fmt whole but leaves no
    // data chunk.
    std::vector<uint8_t> cutInFmt(good.begin(), good.begin() + 24);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    std::vector<uint8_t> zeroRate = MakeWav(0, 1, 16, 100);
    for (const auto* bytes : {&noRiff, &cutInFmt, &noData, &zeroRate}) EXPECT_FALSE(ReadWavInfo(*bytes));
    EXPECT_FALSE(ReadWavInfo({}));
}

TEST(OggHeader, VorbisFileMadeBySox) {
    auto bytes = ReadFileBytes(std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests/engine/audio/data/tone_half_second.ogg");
    ASSERT_FALSE(bytes.empty());
    auto info = ReadOggInfo(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frequency, 22050);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->samples, 11025);
    EXPECT_NEAR(info->length, 0.5f, 1e-6);
}

TEST(OggHeader, OpusCountsAt48kHzLessThePreSkip) {
    // The last granule position 48312 less the pre-skip of 312 gives 48000 samples, 1 second at 48
    // kHz. MakeOpus stores 44100 as the input rate, which must not be used for either result.
    auto info = ReadOggInfo(MakeOpus(312, 48000 + 312));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frequency, 48000);
    EXPECT_NEAR(info->length, 1.0f, 1e-6);
}

TEST(OggHeader, NegativeGranulePositionsAreSkipped) {
    // Granule positions are signed 64-bit; -1 marks a page on which no packet
    // ends, and other negative values are damage, not huge lengths: the
    // header page's position (0) is the last one left.
    for (uint64_t granule : {uint64_t{1} << 63, (uint64_t{1} << 63) + 5, ~uint64_t{0} - 1, ~uint64_t{0}}) {
        auto info = ReadOggInfo(MakeOpus(312, granule));
        ASSERT_TRUE(info) << granule;
        // Position 0 less the pre-skip of 312 would be -312, so the count has to stop at 0.
        EXPECT_EQ(info->samples, 0) << granule;
        EXPECT_EQ(info->length, 0.0f) << granule;
    }
    // A damaged last page does not hide an earlier good one.
    std::vector<uint8_t> bytes = MakeOpus(312, 48000 + 312);
    PutOggPage(bytes, uint64_t{1} << 63, std::vector<uint8_t>(20, 7));
    auto info = ReadOggInfo(bytes);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->length, 1.0f, 1e-6);
}

TEST(OggHeader, UnknownCodecsAndGarbageAreRefused) {
    std::vector<uint8_t> speex;
    // The page itself is well formed; only its packet matches no known codec header.
    PutOggPage(speex, 0, std::vector<uint8_t>(40, 'S'));
    std::vector<uint8_t> garbage(200, 0x55);
    std::vector<uint8_t> opus = MakeOpus(0, 0);
    // PutOggPage writes 28 bytes before the packet, so this cut ends inside the granule position.
    std::vector<uint8_t> onlyHeader(opus.begin(), opus.begin() + 10);
    EXPECT_FALSE(ReadOggInfo(speex));
    EXPECT_FALSE(ReadOggInfo(garbage));
    EXPECT_FALSE(ReadOggInfo(onlyHeader));
}

struct ClipStore : ::testing::Test {
    escape::testing::TempFolder folder{"escape-clips"};
    // Initialised from folder, so folder must stay declared above it.
    std::filesystem::path dir = folder.Path();
    void SetUp() override {
        RegisterAudioTypes();
        WriteFile(dir / "Resources/Sfx/click.wav", MakeWav(8000, 1, 16, 2000));
        WriteFile(dir / "Resources/Bgm/bgm.ogg",
                  ReadFileBytes(std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests/engine/audio/data/tone_half_second.ogg"));
        WriteFile(dir / "Resources/Sfx/broken.wav", std::vector<uint8_t>(30, 1));
    }
    RunOptions Options() {
        RunOptions o;
        o.assetsDir = dir;
        o.dataDir = dir / "data";
        return o;
    }
};

TEST_F(ClipStore, ClipsLoadByPathWithTheirNameAndLength) {
    escape::RunContext context(Options());
    auto click = context.GetResources().Load<AudioClip>("Sfx/click");
    auto bgm = context.GetResources().Load<AudioClip>("Bgm/bgm");
    ASSERT_TRUE(click && bgm);
    EXPECT_EQ(click->name, "click");
    EXPECT_EQ(click->format, AudioFormat::Wav);
    EXPECT_NEAR(click->length, 0.25f, 1e-6);
    EXPECT_EQ(bgm->name, "bgm");
    EXPECT_EQ(bgm->format, AudioFormat::Ogg);
    EXPECT_NEAR(bgm->length, 0.5f, 1e-6);
    EXPECT_EQ(context.GetResources().Load<AudioClip>("Sfx/click"), click);  // cached
    EXPECT_EQ(context.GetResources().Load<AudioClip>("Sfx/none"), nullptr);
}

TEST_F(ClipStore, AClipWithAnUnreadableHeaderIsStillPlayable) {
    escape::RunContext context(Options());
    // Must exist before the load, or the message naming the file would be missed.
    LogCapture capture;
    auto broken = context.GetResources().Load<AudioClip>("Sfx/broken");
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->LengthKnown());
    EXPECT_TRUE(capture.Contains("broken.wav"));
    auto* source = context.CreateObject("S")->AddComponent<AudioSource>();
    source->SetClip(broken);
    source->SetPlayOnAwake(false);
    // A clip of unknown length has no end to test against, so the source loops and only its start
    // is checked.
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
