// The level select's fixed list of thirty doors in the shipped "StageScene",
// on the game booted as the executable boots it: what each level's button
// shows for the player's progress, select then start, the achievement key
// and level 30, the list's scroll position across visits, and home.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"
#include "game/screens/fixed_level_list.h"
#include "game/ui/rz_button_scale.h"
#include "tests/game/screens/shipped_game.h"

namespace escape::testing {
namespace {

// Boots the shipped game on a temporary data folder and checks the level select: what the doors
// and the key show for a given progress, and what taps change in the scene, the preferences and
// the save file. A test hands ShippedGame the folder and, where needed, some starting progress,
// starts "StageScene" and reads buttons by child index. The small helpers accept a null object and
// answer with null, false or an empty text, so lookups can be nested. The folder belongs to the
// fixture, so a second game in the same test finds what the first one saved.
SceneObject* Child(const SceneObject* parent, size_t index) {
    if (!parent) return nullptr;
    Transform* child = parent->GetTransform()->GetChild(index);
    return child ? child->Owner() : nullptr;
}

// Asks for the state in the hierarchy, so an active child under a hidden parent counts as not
// shown.
bool Shown(const SceneObject* object) { return object && object->ActiveInHierarchy(); }

// A button counts as enabled only through its RZButtonScale; without that component it is reported
// as disabled.
bool Enabled(const SceneObject* button) {
    const auto* scale = button ? button->GetComponent<RZButtonScale>() : nullptr;
    return scale && scale->interactable();
}

// Reads the sprite in effect on the image, and gives an empty path when the object, the image or
// the sprite is missing.
std::string SpriteOf(const SceneObject* object) {
    const Image* image = object ? object->GetComponent<Image>() : nullptr;
    return image && image->ActiveSprite() ? image->ActiveSprite()->path : std::string();
}

// The level's type in the save file on disk (0 without an entry).
int SavedType(const std::string& level) {
    // Goes to the saved progress instead of the manager's data in memory, so a test can tell a
    // written unlock from one that is still to be saved.
    const UserData saved = SavedProgress();
    const UserLevelData* entry = saved.Levels.get(level);
    return entry ? entry->Type : 0;
}

// Both ends are included. Range(1, 0) is empty, which is how the case with nothing earned gets its
// list.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n) out.push_back(n);
    return out;
}

class FixedLevelList : public ::testing::Test {
protected:
    TempFolder data;
};

TEST_F(FixedLevelList, OnAFirstRunOnlyTheFirstRunsLevelIsEnabled) {
    ShippedGame game(data.Path());
    ASSERT_TRUE(game.Start("StageScene"));
    for (int n = 1; n <= 30; ++n) {
        SceneObject* button = game.LevelButton(n);
        ASSERT_NE(button, nullptr) << n;
        // An entry in the player's data is what makes a level open; on a first run only s1 has
        // one.
        const bool open = VTUserDataManager::SP().GetLevelData("s" + std::to_string(n)).has_value();
        EXPECT_EQ(open, n == 1) << n;
        EXPECT_EQ(Enabled(button), open) << "level " << n;
        // Level 30's button is built differently: it is left out of the check on child 9, and its
        // padlock is looked up under child 1 instead.
        if (n < 30) {
            EXPECT_EQ(Shown(Child(button, 9)), !open) << "the lock cover of level " << n;
        }
    }
    EXPECT_TRUE(Shown(Child(Child(game.LevelButton(30), 1), 0))) << "level 30's padlock";
}

// What one door should show. The passed marks are two objects under child 6, and one flag covers
// both because they appear together.
struct LookCase {
    const char* name;
    int level;
    bool enabled, lockCover, passedMarks;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// Taking the parameter through WithParamInterface lets the cases keep the fixture and its
// temporary folder.
class LevelLook : public FixedLevelList, public ::testing::WithParamInterface<LookCase> {};

// Won, open and locked levels look different.
TEST_P(LevelLook, FollowsTheProgress) {
    const LookCase& c = GetParam();
    // Level 1 is won and level 2 is open. Level 3 is given no progress, which makes it the locked
    // example.
    ShippedGame game(data.Path(), Progress{.won = {1}, .open = {2}});
    ASSERT_TRUE(game.Start("StageScene"));
    SceneObject* button = game.LevelButton(c.level);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Enabled(button), c.enabled);
    EXPECT_EQ(Shown(Child(button, 9)), c.lockCover);
    EXPECT_EQ(Shown(Child(Child(button, 6), 0)), c.passedMarks);
    EXPECT_EQ(Shown(Child(Child(button, 6), 1)), c.passedMarks);
    EXPECT_FALSE(Shown(Child(button, 0))) << "nothing is selected yet";
}

// Won and open doors are both enabled and uncovered, so the passed marks are what tells them
// apart.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLook,
                         ::testing::Values(LookCase{"won", 1, true, false, true}, LookCase{"open", 2, true, false, false},
                                           LookCase{"locked", 3, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixedLevelList, TheFirstTapSelectsTheNextMovesTheMarkAndASecondStarts) {
    ShippedGame game(data.Path(), Progress{.open = {1, 2}});
    ASSERT_TRUE(game.Start("StageScene"));
    // The button is looked up again on each call, and its child 0 is the selection mark.
    auto mark = [&](int n) { return Shown(Child(game.LevelButton(n), 0)); };
    game.Tap(*game.LevelButton(1));
    EXPECT_TRUE(mark(1));
    game.Tap(*game.LevelButton(2));
    EXPECT_FALSE(mark(1));
    EXPECT_TRUE(mark(2));
    // A locked level takes no tap: the mark stays and nothing starts.
    game.Tap(*game.LevelButton(5));
    EXPECT_FALSE(mark(5));
    EXPECT_TRUE(mark(2));
    EXPECT_EQ(game.Run().Scenes().Active().name, "StageScene");
    // Level 2 is still the marked one after the tap on the locked door, so this is its second tap
    // and starts it.
    game.Tap(*game.LevelButton(2));
    game.Step(2);
    EXPECT_EQ(game.Run().Scenes().Active().name, "Level2");
    ASSERT_NE(LevelManager::SP().CurLevelVo(), nullptr);
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s2");
}

// One state of the key and of level 30. In last, no value means s30 has no entry, 1 means open and
// 2 means won. When keyShown is false, the digit and lit fields are not compared.
struct KeyCase {
    const char* name;
    int earned;
    std::optional<int> last;  // s30's entry
    const char* tens;
    const char* units;
    bool keyShown, keyLit;
    bool level30Enabled, padlock, lock, passed;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class AchievementKey : public FixedLevelList, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AchievementKey, ShowsTheEarnedCountAndLevel30) {
    const KeyCase& c = GetParam();
    Progress progress{.won = Range(1, 29), .achievements = Range(1, c.earned)};
    // Picks the list that level 30 joins: won for 2, open for the other value.
    if (c.last) (*c.last == 2 ? progress.won : progress.open).push_back(30);
    ShippedGame game(data.Path(), progress);
    ASSERT_TRUE(game.Start("StageScene"));
    SceneObject* key = game.Find("Canvas/Key");
    // An unshown key is expected to be missing from the scene, not merely hidden.
    EXPECT_EQ(key != nullptr, c.keyShown);
    if (key) {
        EXPECT_EQ(SpriteOf(Child(key, 3)), c.tens);
        EXPECT_EQ(SpriteOf(Child(key, 4)), c.units);
        EXPECT_EQ(Shown(Child(key, 0)), c.keyLit);
        EXPECT_EQ(Shown(Child(key, 1)), c.keyLit);
    }
    SceneObject* level30 = game.LevelButton(30);
    EXPECT_EQ(Enabled(level30), c.level30Enabled);
    // The padlock is a child of the lock, so the lock can show without it, as once the key is
    // used, but never the other way round.
    EXPECT_EQ(Shown(Child(Child(level30, 1), 0)), c.padlock);
    EXPECT_EQ(Shown(Child(level30, 1)), c.lock);
    EXPECT_EQ(Shown(Child(level30, 0)), c.passed);
    for (int n = 1; n <= 12; ++n) {
        // The earned ids run from 1 without gaps. With seven earned, pictures 1 to 7 are the
        // achievements' own and 8 to 12 are the empty star.
        const std::string want = n <= c.earned ? "Achievements/Ach" + std::to_string(n) : "SpriteAtlas/UIAtlas#star_empty";
        EXPECT_EQ(SpriteOf(game.Find("Achi" + std::to_string(n))), want) << n;
    }
}

// With all twelve earned, the entry for s30 decides: without one the key is lit and level 30 stays
// disabled, and with one the key is gone and the level enabled. With eleven the digits read 1 and
// 1, and an existing entry changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, AchievementKey,
    ::testing::Values(
        KeyCase{"none_earned", 0, std::nullopt, "Level/xzgq_sz_0", "Level/xzgq_sz_0", true, false, false, true, true, false},
        KeyCase{"seven_of_twelve", 7, std::nullopt, "Level/xzgq_sz_0", "Level/xzgq_sz_7", true, false, false, true, true,
                false},
        KeyCase{"all_earned_key_unused", 12, std::nullopt, "Level/xzgq_sz_1", "Level/xzgq_sz_2", true, true, false, true,
                true, false},
        KeyCase{"key_used", 12, 1, "", "", false, false, true, false, true, false},
        KeyCase{"level_30_won", 12, 2, "", "", false, false, true, false, false, true},
        // Opened some other way, level 30 waits for the key like the rest.
        KeyCase{"open_without_every_achievement", 11, 1, "Level/xzgq_sz_1", "Level/xzgq_sz_1", true, false, false, true,
                true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven achievements leave the key unlit. A tap on it must create no entry for s30, and the key
// stays in the scene.
TEST_F(FixedLevelList, WithFewerAchievementsTheKeyOpensNothing) {
    ShippedGame game(data.Path(), Progress{.won = Range(1, 29), .achievements = Range(1, 7)});
    ASSERT_TRUE(game.Start("StageScene"));
    game.Tap(*game.Find("Key"));
    game.Step(2);
    EXPECT_FALSE(VTUserDataManager::SP().GetLevelData("s30"));
    EXPECT_NE(game.Find("Key"), nullptr);
    EXPECT_FALSE(Enabled(game.LevelButton(30)));
}

// The key used: level 30 opens, at once in the save file, and stays open on later visits.
TEST_F(FixedLevelList, TheKeyOpensLevel30ForGood) {
    {
        // The inner block ends this game before the next one boots, so the later game can learn of
        // the unlock only from the shared folder.
        ShippedGame game(data.Path(), Progress{.won = Range(1, 29), .achievements = Range(1, 12)});
        ASSERT_TRUE(game.Start("StageScene"));
        game.Tap(*game.Find("Key"));
        EXPECT_EQ(game.Find("Key"), nullptr);
        auto entry = VTUserDataManager::SP().GetLevelData("s30");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Type, 1);
        EXPECT_EQ(SavedType("s30"), 1) << "the unlock is in the save file without waiting for another save";
        EXPECT_TRUE(Enabled(game.LevelButton(30)));
        auto* animator = game.Find("Canvas/List/Viewport/Levels")->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->Enabled()) << "the list plays its unlock";
    }
    // No progress is passed this time, so the open level has to come from the first game's save.
    ShippedGame later(data.Path());
    ASSERT_TRUE(later.Start("StageScene"));
    EXPECT_EQ(later.Find("Key"), nullptr);
    EXPECT_TRUE(Enabled(later.LevelButton(30)));
    EXPECT_FALSE(Shown(Child(Child(later.LevelButton(30), 1), 0)));
}

TEST_F(FixedLevelList, Level30StartsOnItsFirstTapOnceOpen) {
    ShippedGame game(data.Path(), Progress{.won = Range(1, 29), .open = {30}, .achievements = Range(1, 12)});
    // The list opens scrolled to its end, where level 30 is.
    game.Run().Prefs().SetFloat(ItemSpecification::kHighKey, 5000.0f);
    ASSERT_TRUE(game.Start("StageScene"));
    game.Step(30);
    // A single tap starts level 30, whereas levels 1 and 2 need one tap to select and another to
    // start.
    game.Tap(*game.LevelButton(30));
    game.Step(2);
    EXPECT_EQ(game.Run().Scenes().Active().name, "Level30");
    EXPECT_GT(game.Run().Prefs().GetFloat(ItemSpecification::kHighKey), 0.0f) << "where the list was is kept";
}

TEST_F(FixedLevelList, ComingBackRestoresTheScrollPositionFromHigh) {
    ShippedGame game(data.Path(), Progress{.open = {1}});
    ASSERT_TRUE(game.Start("StageScene"));
    Preferences& prefs = game.Run().Prefs();
    ASSERT_TRUE(prefs.HasKey(ItemSpecification::kHighKey)) << "a first visit stores 0";
    // The fallback of -1 differs from the expected 0, so a missing key could not pass for a stored
    // zero.
    EXPECT_EQ(prefs.GetFloat(ItemSpecification::kHighKey, -1), 0.0f);
    RectTransform* list = game.Find("Canvas/List/Viewport/Levels")->GetRectTransform();
    // Where a scroll left the list.
    list->anchoredPosition = {0, 40};
    // The first tap selects and the second starts the level. Leaving the scene this way must store
    // the list's position.
    game.Tap(*game.LevelButton(1));
    game.Tap(*game.LevelButton(1));
    game.Step(2);
    ASSERT_EQ(game.Run().Scenes().Active().name, "Level1");
    EXPECT_FLOAT_EQ(prefs.GetFloat(ItemSpecification::kHighKey), 40.0f);
    LevelManager::SP().BackLevelScene();
    game.Step(2);
    ASSERT_EQ(game.Run().Scenes().Active().name, "StageScene");
    // The list is looked up again because the earlier pointer belongs to the scene that was left.
    EXPECT_FLOAT_EQ(game.Find("Canvas/List/Viewport/Levels")->GetRectTransform()->anchoredPosition.y, 40.0f);
}

// The script presses the button and allows two frames for the scene change before it checks the
// name.
TEST_F(FixedLevelList, HomeGoesToTheWelcomeScene) {
    ShippedGame game(data.Path());
    ASSERT_TRUE(game.Start("StageScene"));
    auto outcome = game.Play("press Canvas/Home\nframes 2\nexpect-scene Welcome\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

}  // namespace
}  // namespace escape::testing
