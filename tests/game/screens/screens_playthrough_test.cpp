// The in-level screens played as a player plays them, in frames drawn
// off-screen at the reference portrait size: the HUD's title in each of the
// five languages; a loss, the tip and the answer bought with rewarded
// videos, the answer's second page, close and home; a win and next. The
// frames go to a throw-away folder, or to ESCAPE_SCREENS_SHOTS when it is set
// (to look at them).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/pixel_image.h"
#include "engine/ui/text.h"
#include "game/ui/rz_button_scale.h"
#include "engine/ui/image.h"
#include "engine/render/sprite.h"
#include "tests/game/screens/in_level_world.h"
#include "tests/support/temp_folder.h"

namespace escape::testing {
namespace {

const std::filesystem::path kScripts = std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests/game/screens/scripts";

class Playthrough : public ::testing::Test {
protected:
    Playthrough() {
        const char* keep = std::getenv("ESCAPE_SCREENS_SHOTS");
        shots = keep && *keep ? std::filesystem::path(keep) : temp.Path();
        s.DrawFrames();
    }
    script::ScriptOutcome PlayFile(const char* name, const std::string& prefix = "") {
        std::string text = ReadTextFile(kScripts / name);
        if (!prefix.empty()) {
            // Each language's frames under names of their own.
            for (size_t at = text.find("\nshot "); at != std::string::npos; at = text.find("\nshot ", at + 1))
                text.insert(at + 6, prefix + "-");
        }
        return s.Play(text, shots);
    }
    // Pixels that differ between two frames in a screen box (from the bottom-left).
    static int Differing(const PixelImage& a, const PixelImage& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += a.AtScreen(x, y) != b.AtScreen(x, y);
        return n;
    }
    TempFolder temp{"escape-screens"};
    std::filesystem::path shots;
    InLevelWorld s;
};

TEST_F(Playthrough, TheHudTitleReadsInEachLanguage) {
    const std::pair<const char*, const char*> languages[] = {
        {"zh-CN", "zh-cn"}, {"zh-HK", "zh-hk"}, {"ja", "jp"}, {"ko", "ko"}, {"en", "en"}};
    std::vector<PixelImage> frames;
    for (const auto& [tag, code] : languages) {
        s.Start("s1", tag);
        auto outcome = PlayFile("hud_title.script", code);
        ASSERT_TRUE(outcome.ok) << code << ": " << outcome.message;
        EXPECT_EQ(InLevelWorld::Hud()->View()->LevelTxt->text.rfind("1 ", 0), 0u) << code;
        auto frame = LoadImageFile(shots / (std::string(code) + "-hud.png"));
        ASSERT_TRUE(frame.has_value()) << code;
        frames.push_back(*frame);
    }
    // The title box, at the top middle of the 640 x 1136 screen: every language draws its own title there.
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(Differing(frames[0], frames[i], 220, 1020, 420, 1110), 100) << languages[i].second;
}

TEST_F(Playthrough, ALossThenTheTipAndTheAnswerBoughtFromTheLosePanelStayInTheSave) {
    s.ads->answer = true;
    s.Start("s1");
    auto outcome = PlayFile("lose_tip_answer.script");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(s.ads->RectCalls(),
              (std::vector<std::string>{"ShowBanner rect", "HideBanner rect", "HideBanner rect"}))
        << "shown with the panel, away for the tip panel, and gone with the panel";
    s.Frames(2);
    s.Start("s1");
    auto saved = InLevelWorld::Saved("s1");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->IsTip);
    EXPECT_TRUE(saved->IsAnswer);
    EXPECT_EQ(InLevelWorld::Hud()->View()->TipBtn->m_image->sprite->name, "btn_tip_light");
}

TEST_F(Playthrough, AWinThenNextPlaysTheNextLevel) {
    s.Start("s1");
    auto outcome = PlayFile("win_next.script");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s2");
}

}  // namespace
}  // namespace escape::testing
