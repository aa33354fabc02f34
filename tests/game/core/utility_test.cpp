/*
 * Checks the static helpers of RZUtility, mostly by running tables of inputs with known answers.
 * The number, colour, geometry and sorting helpers are plain functions and are called without a
 * run. Those that read the language, the network, input, scenes or image writers are called while
 * a RunContext made in the same test is alive, and take their state from it. Pointer input and the
 * event system's choice of module are checked after context.Step(), so the order of change, step
 * and check matters. What lives outside the run, such as the time zone, is put back by the test
 * that changes it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"
#include "game/core/rz_utility.h"
#include "tests/support/temp_folder.h"

using namespace escape;

namespace {

TEST(Utility, TimeToString) {
    struct Case {
        int seconds;
        bool isHour;
        const char* text;
    };
    // Fields wrap instead of growing: 86400 + 3661 seconds loses its whole day and reads 01:01:01,
    // and without the hour field 7199 (1 h 59 min 59 s) reads 59:59.
    const Case cases[] = {
        {3725, true, "01:02:05"}, {3725, false, "02:05"}, {86400 + 3661, true, "01:01:01"},
        {0, true, "00:00:00"},    {59, false, "00:59"},   {7199, false, "59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(RZUtility::TimeToString(c.seconds, c.isHour), c.text) << c.seconds;
}

TEST(Utility, ColoursToHexAndBack) {
    struct Case {
        Color color;
        const char* hex;
    };
    // Two hex digits per channel in the order r, g, b, a. The last case has a different value in
    // each channel, so swapped channels would show.
    const Case cases[] = {
        {Color(1, 0, 0, 1), "FF0000FF"},
        {Color(0, 0, 0, 0), "00000000"},
        {Color(1, 1, 1, 1), "FFFFFFFF"},
        {Color(0x12 / 255.0f, 0xAB / 255.0f, 0x7F / 255.0f, 0x80 / 255.0f), "12AB7F80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RZUtility::ColorToHex(c.color), c.hex);
        Color back = RZUtility::HexToColor(c.hex);
        // Reading back is compared with a tolerance because each channel passes through a whole
        // number of 255ths and returns as a float.
        EXPECT_NEAR(back.r, c.color.r, 1e-6) << c.hex;
        EXPECT_NEAR(back.g, c.color.g, 1e-6) << c.hex;
        EXPECT_NEAR(back.b, c.color.b, 1e-6) << c.hex;
        EXPECT_NEAR(back.a, c.color.a, 1e-6) << c.hex;
    }
    // Lower-case digits are accepted on input, though ColorToHex writes upper-case ones.
    EXPECT_EQ(RZUtility::HexToColor("12ab7f80"), RZUtility::HexToColor("12AB7F80"));
    EXPECT_EQ(RZUtility::ColorToHex(Color(1.5f, -1, 0, 1)), "FF0000FF");  // out-of-range channels are clamped
    // A channel that is not a number (a failed computation) reads as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(RZUtility::ColorToHex(Color(nan, 1, nan, 1)), "00FF00FF");
}

TEST(Utility, MalformedHexIsLoggedAndGivesTransparentBlack) {
    // The first two have the right length of eight but hold characters that are not hex digits.
    // The others are too short, empty or too long.
    for (const char* bad : {"#FF0000F", "GG0000FF", "FF00", "", "FF0000FF00"}) {
        // A fresh capture for each input, so a line logged for an earlier one cannot satisfy the
        // check.
        LogCapture capture;
        EXPECT_EQ(RZUtility::HexToColor(bad), Color::Clear()) << bad;
        EXPECT_TRUE(capture.Contains("HexToColor")) << bad;
    }
}

TEST(Utility, Geometry) {
    Vec2 v(1, 0);
    // The angle is in radians and positive is counter-clockwise, so (1, 0) turned by 90 degrees
    // becomes (0, 1). The vector is changed in place.
    RZUtility::RotateSelf(kDegToRad * 90, v);
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);
    // The last argument is the centre: (2, 1) lies at offset (1, 0) from (1, 1), the offset turns
    // to (0, 1), and the result is (1, 2).
    Vec2 p = RZUtility::RotatePos(kDegToRad * 90, Vec2(2, 1), Vec2(1, 1));
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_NEAR(p.y, 2, 1e-6);

    struct AngleCase {
        Vec3 cen, first, second;
        float degrees;
    };
    // The angle is the unsigned one at cen between the directions to the other two points. In the
    // last case first coincides with cen, so there is no direction to measure, and the answer is 0
    // rather than not-a-number.
    const AngleCase angles[] = {
        {{0, 0}, {1, 0}, {0, 1}, 90}, {{1, 1}, {2, 1}, {0, 1}, 180}, {{0, 0}, {1, 1}, {0, 1}, 45},
        {{0, 0}, {0, 1}, {0, -1}, 180}, {{0, 0}, {1, 0}, {2, 0}, 0},  {{0, 0}, {0, 0}, {1, 0}, 0},
    };
    for (const AngleCase& c : angles) EXPECT_NEAR(RZUtility::Angle(c.cen, c.first, c.second), c.degrees, 1e-3);

    struct ProjectCase {
        Vec2 line;
        float k;
        Vec2 out, foot;
    };
    // A line is given by a point on it and its slope k, and foot is where the perpendicular from
    // out meets it. In the third case the line is y = 1 - x, and (2, 2) drops to (0.5, 0.5).
    const ProjectCase projections[] = {
        {{0, 0}, 0, {3, 5}, {3, 0}},
        {{0, 0}, 1, {0, 2}, {1, 1}},
        {{0, 1}, -1, {2, 2}, {0.5f, 0.5f}},
    };
    for (const ProjectCase& c : projections) {
        Vec2 foot;
        RZUtility::GetProjectivePoint(c.line, c.k, c.out, foot);
        EXPECT_NEAR(foot.x, c.foot.x, 1e-5);
        EXPECT_NEAR(foot.y, c.foot.y, 1e-5);
    }

    struct TargetCase {
        Vec2 cur, target;
        float degrees;
    };
    // Angles are measured from straight up, with counter-clockwise positive: a target to the right
    // gives -90, one to the left 90. From (1, 1) to (2, 2) the offset is (1, 1), hence -45.
    // Straight down must come out as 180, not -180.
    const TargetCase targets[] = {
        {{0, 0}, {0, 5}, 0}, {{0, 0}, {3, 0}, -90}, {{0, 0}, {-3, 0}, 90}, {{1, 1}, {2, 2}, -45}, {{0, 0}, {0, -1}, 180},
    };
    for (const TargetCase& c : targets) EXPECT_NEAR(RZUtility::GetTargetAngle(c.cur, c.target), c.degrees, 1e-3);
}

TEST(Utility, RectangleContainment) {
    struct Case {
        Rect a, b;
        bool inside;
    };
    // Rectangles are x, y, width, height, and a must hold all of b. Shared edges count as inside,
    // so a rectangle contains itself. {8, 8, 3, 3} reaches 11 and sticks out past 10.
    const Case cases[] = {
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true},
        {{0, 0, 10, 10}, {8, 8, 3, 3}, false},
        {{0, 0, 10, 10}, {-1, 2, 3, 3}, false},
        {{2, 2, 3, 3}, {0, 0, 10, 10}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RZUtility::Contains(c.a, c.b), c.inside);
}

TEST(Utility, RendererSorting) {
    struct Case {
        RZRendererSortKey a, b;
        int sign;
    };
    const Case cases[] = {
        {{0, 5, 9}, {1, 0, 0}, -1},   // the layer decides first
        {{2, 1, 9}, {2, 3, 0}, -1},   // then the order
        {{2, 3, 1}, {2, 3, -1}, 1},   // then z
        {{2, 3, 1}, {2, 3, 1}, 0},
    };
    for (const Case& c : cases) {
        int r = RZUtility::RenederSorting(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because only its sign is part of the contract and not
        // its size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        // Swapping the arguments must flip the sign, or a sort using this comparison would have no
        // consistent order.
        int back = RZUtility::RenederSorting(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(Utility, SmallNumbersAndColours) {
    // The one int without a positive counterpart reads as the largest int.
    EXPECT_EQ(RZUtility::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
    // The neighbour of the smallest int negates exactly to the largest, so these two inputs share
    // one result.
    EXPECT_EQ(RZUtility::Abs(std::numeric_limits<int>::min() + 1), std::numeric_limits<int>::max());
    // In C++ -3 % 2 is -1, so a test for a remainder equal to 1 would miss negative odd numbers.
    EXPECT_TRUE(RZUtility::IsOdd(-3));
    EXPECT_TRUE(RZUtility::IsOdd(7));
    EXPECT_FALSE(RZUtility::IsOdd(-4));
    EXPECT_EQ(RZUtility::Abs(-5), 5);
    EXPECT_FLOAT_EQ(RZUtility::Abs(-2.5f), 2.5f);
    EXPECT_TRUE(RZUtility::EqualColor32({1, 2, 3, 4}, {1, 2, 3, 4}));
    // Only the fourth value differs, so a comparison that left it out would fail here.
    EXPECT_FALSE(RZUtility::EqualColor32({1, 2, 3, 4}, {1, 2, 3, 5}));
}

TEST(Utility, LanguageAndNetworkFromTheRun) {
    struct Case {
        SystemLanguage language;
        bool chinese;
    };
    // Traditional Chinese does not count as Chinese for this helper; the general and the
    // simplified settings do.
    const Case cases[] = {
        {SystemLanguage::Chinese, true},
        {SystemLanguage::ChineseSimplified, true},
        {SystemLanguage::ChineseTraditional, false},
        {SystemLanguage::English, false},
    };
    escape::RunContext context;
    for (const Case& c : cases) {
        // The helper reads the setting at the time of the call, so a change shows without a step
        // and one run can serve all cases.
        context.App().systemLanguage = c.language;
        EXPECT_EQ(RZUtility::IsChinese(), c.chinese);
    }
    context.App().reachableViaLocalArea = false;
    EXPECT_FALSE(RZUtility::IsWifi());
    context.App().reachableViaLocalArea = true;
    EXPECT_TRUE(RZUtility::IsWifi());
}

TEST(Utility, InputDownOnlyInTheFrameTheTouchBegan) {
    escape::RunContext context;
    // -1 stands for no touch. Finger ids start at 0, so callers must compare with -1 and not treat
    // 0 as none.
    EXPECT_EQ(RZUtility::InputDown(), -1);
    // The press is queued before the step and belongs to the frame that step runs.
    context.GetInput().PointerDown(0, Vec2(10, 10));
    context.Step();
    EXPECT_EQ(RZUtility::InputDown(), 0);
    context.Step();  // held, not begun this frame
    EXPECT_EQ(RZUtility::InputDown(), -1);
    context.GetInput().PointerUp(0, Vec2(10, 10));
    // The frame of the release reports nothing either.
    context.Step();
    EXPECT_EQ(RZUtility::InputDown(), -1);
}

TEST(Utility, PointerOverUiAsksTheUiLayer) {
    escape::RunContext context;
    // The hook accessor returns a reference that outlives this test's run, so the old value is
    // kept and put back at the end.
    auto saved = RZUtility::PointerOverUiHook();
    RZUtility::PointerOverUiHook() = nullptr;
    EXPECT_FALSE(RZUtility::IsPointerOverGameObject(0));
    // Answers yes for one finger only, which shows that the finger id is passed through to the
    // hook.
    RZUtility::PointerOverUiHook() = [](int finger) { return finger == 2; };
    EXPECT_TRUE(RZUtility::IsPointerOverGameObject(2));
    EXPECT_FALSE(RZUtility::IsPointerOverGameObject(0));
    RZUtility::PointerOverUiHook() = saved;
}

// An input module that reports one pointer id over the UI.
struct OverUiModule : BaseInputModule {
    // An id other than 0, so the check for pointer 0 in the test below has to come out false.
    int overId = 3;
    void Process() override {}
    bool IsPointerOverGameObject(int pointerId) const override { return pointerId == overId; }
};

TEST(Utility, PointerOverUiComesFromTheRunsEventSystem) {
    escape::RunContext context;
    auto saved = RZUtility::PointerOverUiHook();
    // With the hook empty, the answer can only come from the run's event system.
    RZUtility::PointerOverUiHook() = nullptr;
    EXPECT_FALSE(RZUtility::IsPointerOverGameObject(3));  // no event system yet
    context.CreateObject("EventSystem")->AddComponent<OverUiModule>();
    context.Step();  // the event system picks its module
    EXPECT_TRUE(RZUtility::IsPointerOverGameObject(3));
    EXPECT_FALSE(RZUtility::IsPointerOverGameObject(0));
    RZUtility::PointerOverUiHook() = saved;
}

TEST(Utility, TopObjectsAndChildren) {
    escape::RunContext context;
    // GetTopObject searches the active scene, so one is made active before the objects are
    // created.
    context.Scenes().SetActive(context.Scenes().BeginScene("Test"));
    SceneObject* parent = context.CreateObject("Parent");
    SceneObject* persistent = context.CreateObject("Kept");
    // Takes the object out of the active scene, which is why the lookup below does not find it
    // although it has no parent.
    context.Objects().DontDestroyOnLoad(persistent);
    std::vector<SceneObject*> children;
    // The child called Target is created before the root of that name, so a search that went down
    // into children could meet it first.
    for (const char* n : {"a", "b", "Target"}) {
        children.push_back(context.CreateObject(n));
        children.back()->SetParent(parent);
    }
    SceneObject* target = context.CreateObject("Target");
    EXPECT_EQ(RZUtility::GetTopObject("Target"), target);  // the root, not the child of the same name
    EXPECT_EQ(RZUtility::GetTopObject("Kept"), nullptr);    // not in the active scene
    EXPECT_EQ(RZUtility::GetTopObject("a"), nullptr);

    Transform* t = parent->GetTransform();
    // Every part is moved off its default, so a reset that skipped one would show.
    t->SetLocalPosition(Vec3(1, 2, 3));
    t->SetLocalRotation(30);
    t->SetLocalScale(Vec3(2, 2, 2));
    RZUtility::ResetLocalTransform(t);
    EXPECT_EQ(t->LocalPosition(), Vec3());
    EXPECT_EQ(t->LocalRotation(), 0);
    EXPECT_EQ(t->LocalScale(), Vec3::One());

    // A Ref turns false once its object is destroyed, which a plain pointer in children could not
    // tell.
    Ref<SceneObject> first(children[0]);
    RZUtility::DestroyChildren(t);
    // The checks follow a step, so DestroyChildren may leave the actual removal to the frame.
    context.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(t->ChildCount(), 0u);
    // Only the children go; the parent stays and can still be found.
    EXPECT_NE(RZUtility::GetTopObject("Parent"), nullptr);
}

TEST(Utility, RandomItemsFromLists) {
    escape::RunContext context;
    std::vector<int> empty;
    // An empty list gives an empty optional, which is also what ends the drawing loop below.
    EXPECT_FALSE(RZUtility::GetRandomItemFromList(empty).has_value());
    EXPECT_FALSE(RZUtility::GetRandomItemFromListDelete(empty).has_value());

    std::vector<int> items = {1, 2, 3, 4, 5};
    // A multiset keeps repeats, so an item drawn twice would make it differ from the expected one.
    std::multiset<int> drawn;
    while (auto item = RZUtility::GetRandomItemFromListDelete(items)) drawn.insert(*item);
    EXPECT_EQ(drawn, (std::multiset<int>{1, 2, 3, 4, 5}));  // each exactly once, then the list is empty
    EXPECT_TRUE(items.empty());

    // The same seed gives the same picks.
    std::vector<int> pool = {10, 20, 30, 40, 50, 60, 70, 80};
    // Sixteen picks with the item left in the pool. The optional is dereferenced unchecked because
    // the pool is never empty.
    auto picks = [&] {
        std::vector<int> out;
        for (int i = 0; i < 16; ++i) out.push_back(*RZUtility::GetRandomItemFromList(pool));
        return out;
    };
    RZUtility::SetRandomSeed(42);
    auto first = picks();
    RZUtility::SetRandomSeed(42);
    EXPECT_EQ(picks(), first);
    // A picker stuck on one item would also repeat itself under the same seed, so the picks must
    // include more than one value.
    std::set<int> distinct(first.begin(), first.end());
    EXPECT_GT(distinct.size(), 1u);
}

TEST(Utility, RandomSeedsDiffer) {
    std::set<int32_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.insert(RZUtility::GetRandomSeed());
    // Asks only that the eight seeds are not all equal, since an occasional repeat is allowed.
    EXPECT_GT(seeds.size(), 1u);
}

TEST(Utility, TimeStampCountsLocalWallClockSeconds) {
    // A zone eight hours east of UTC, given as a rule so no zone database is needed.
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the text that getenv returned.
    std::string saved = old ? old : "";
    // POSIX zone rules count west of UTC as positive, so -8 means eight hours ahead.
    setenv("TZ", "CST-8", 1);
    // Makes the C library take up the changed variable; it is called again after the old value is
    // back.
    tzset();
    escape::RunContext context;
    int64_t utc = static_cast<int64_t>(std::time(nullptr));
    int64_t stamp = RZUtility::GetTimeStamp();
    // An unset variable and an empty one are different states, so a variable that was not there is
    // removed again.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    // The stamp runs ahead of UTC by 8 * 3600 = 28800 seconds. One second of slack covers a clock
    // tick between the two readings.
    EXPECT_NEAR(static_cast<double>(stamp - utc), 8 * 3600, 1.0);
}

TEST(Utility, FilesExist) {
    escape::testing::TempFolder dir{"escape-utility-files"};
    dir.Write("a.txt", "x");
    EXPECT_TRUE(RZUtility::isFileExists(dir / "a.txt"));
    EXPECT_FALSE(RZUtility::isFileExists(dir / "missing.txt"));
    // A folder exists on disk but does not count as a file.
    EXPECT_FALSE(RZUtility::isFileExists(dir.Path()));
}

// Writes nothing to disk; it keeps the arguments of the latest call so the test can see what
// reached the writer.
struct FakeJpegWriter : RZJpegWriter {
    std::filesystem::path file;
    int quality = 0;
    int width = 0;
    bool WriteJpeg(const std::filesystem::path& f, const RZImageView& image, int q) override {
        file = f;
        quality = q;
        width = image.width;
        return true;
    }
};

TEST(Utility, SaveJpgGoesThroughTheRunsWriterAtQuality100) {
    escape::RunContext context;
    // Four bytes per pixel: 2 * 3 * 4 = 24 bytes for an image two wide and three high.
    std::vector<uint8_t> pixels(2 * 3 * 4, 200);
    RZImageView image{2, 3, pixels};
    {
        LogCapture capture;
        // A new run has no writer installed, so saving fails with a log line instead of crashing.
        EXPECT_FALSE(RZUtility::SaveJPG("shot.jpg", image));
        EXPECT_TRUE(capture.Contains("no JPEG writer"));
    }
    auto writer = std::make_unique<FakeJpegWriter>();
    // Taken before the move below, since the run's writer slot then owns the object and writer is
    // null.
    FakeJpegWriter* fake = writer.get();
    RZImageWriters::Of().jpeg = std::move(writer);
    EXPECT_TRUE(RZUtility::SaveJPG("shot.jpg", image));
    EXPECT_EQ(fake->file, "shot.jpg");
    EXPECT_EQ(fake->quality, 100);
    EXPECT_EQ(fake->width, 2);
    // A 3 by 3 image needs 36 bytes but the buffer holds 24. The call is refused before the writer
    // is reached, so the recorded file name stays shot.jpg.
    RZImageView wrong{3, 3, pixels};
    EXPECT_FALSE(RZUtility::SaveJPG("bad.jpg", wrong));
    EXPECT_EQ(fake->file, "shot.jpg");
}

}  // namespace
