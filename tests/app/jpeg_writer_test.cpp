// The framework's SaveJPG writes a real JPEG once the executable's start-up
// has installed the backend's encoder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/boot/jpeg_writer.h"
#include "engine/backend/backend.h"
#include "engine/core/run.h"
#include "game/core/rz_utility.h"

namespace {

// Four flat quadrants, so JPEG's loss stays small away from the edges.
std::vector<uint8_t> Quadrants(int w, int h) {
    // Four bytes per pixel, rows one after another without padding. A 64 by 48 image takes 12288
    // bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            bool left = x < w / 2, top = y < h / 2;
            p[0] = left ? 230 : 20;
            p[1] = top ? 200 : 40;
            // Blue is low where left and top agree, so the diagonal pairs share it. The quadrants
            // are (230,200,30) and (20,200,220) above, (230,40,220) and (20,40,30) below. No two
            // are alike, so a mirrored or flipped picture fails the probes.
            p[2] = (left == top) ? 30 : 220;
            p[3] = 255;
        }
    }
    return rgba;
}

// The difference is taken as int, so it can go below zero before abs. A gap of exactly 12 still
// passes.
bool Near(uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= 12; }

}  // namespace

TEST(JpegWriter, SaveJpgWritesWhatItWasGiven) {
    escape::RunContext run;
    std::filesystem::path file = run.App().persistentDataPath / "shot.jpg";
    const int w = 64, h = 48;
    std::vector<uint8_t> pixels = Quadrants(w, h);
    escape::RZImageView view{w, h, pixels};

    // Has to run before the install below, since it pins down that SaveJPG reports failure when no
    // encoder is there.
    EXPECT_FALSE(escape::RZUtility::SaveJPG(file, view)) << "no writer is installed yet";
    escape::app::InstallJpegWriter(run);
    ASSERT_TRUE(escape::RZUtility::SaveJPG(file, view));

    auto back = escape::LoadImageFile(file);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->width, w);
    ASSERT_EQ(back->height, h);
    struct Probe {
        int x, y;
    };
    // One point per quadrant, each at least 16 pixels from the seams at x 32 and y 24, where JPEG
    // blurs the colours.
    for (Probe p : {Probe{8, 8}, Probe{56, 8}, Probe{8, 40}, Probe{56, 40}}) {
        const uint8_t* want = &pixels[(static_cast<size_t>(p.y) * w + static_cast<size_t>(p.x)) * 4];
        escape::Rgba got = back->At(p.x, p.y);
        EXPECT_TRUE(Near(got.r, want[0]) && Near(got.g, want[1]) && Near(got.b, want[2]))
            << "at " << p.x << "," << p.y << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b);
    }
}

TEST(JpegWriter, AWrongSizedImageIsRefused) {
    escape::RunContext run;
    escape::app::InstallJpegWriter(run);
    // A 4 by 4 RGBA image needs 64 bytes, so ten cannot fill it.
    std::vector<uint8_t> tooShort(10);
    EXPECT_FALSE(escape::RZUtility::SaveJPG(run.App().persistentDataPath / "bad.jpg", escape::RZImageView{4, 4, tooShort}));
    // A refusal must also leave no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(run.App().persistentDataPath / "bad.jpg"));
}
