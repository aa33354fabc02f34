// The window backend on SDL's off-screen video driver (a window without a
// display): it opens, reports its size as the screen, and draws exactly what
// the headless backend draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// Set only when the build uses the address sanitizer and the leak checker's header can be found.
// The fixture's ScopedDisabler member exists under the same condition.
#define ESCAPE_TEST_LSAN 1
#endif

#include "engine/backend/sdl/native_events.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/engine/backend/frame_test_support.h"

namespace escape {
namespace {

using namespace escape::testing;

bool OpenWindow(Backend& backend, RunContext& run) { return backend.Open(run); }

// Holds only the driver environment. Each test makes its own run and backend in its body, after
// SetUp has chosen the drivers and before TearDown puts the old ones back.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getenv gives null for an unset variable, which a std::string cannot be built from. The
        // value is copied because the setenv below may invalidate the pointer.
        saved_ = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
        savedAudio_ = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
        // The last argument overwrites a value that is already set, so a driver chosen in the
        // developer's shell does not reach the tests. SDL reads these variables when it starts up,
        // hence before any backend opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        Restore("SDL_VIDEODRIVER", saved_);
        Restore("SDL_AUDIODRIVER", savedAudio_);
    }
    // An empty value removes the variable instead of leaving it set to nothing.
    static void Restore(const char* name, const std::string& value) {
        if (value.empty()) {
            unsetenv(name);
        } else {
            setenv(name, value.c_str(), 1);
        }
    }
    std::string saved_, savedAudio_;
#ifdef ESCAPE_TEST_LSAN
    // The system's GL driver, loaded with the window, keeps allocations until
    // the process ends; the leak checker looks away while a window exists.
    // (The drawing code itself is leak-checked by the headless tests.)
    __lsan::ScopedDisabler driverAllocations_;
#endif
};

// A sprite, a UI image and a text: the sample of everything that is drawn.
void BuildScene(RunContext& run) {
    RegisterUiTypes();
    AddCamera(run);
    AddSprite(run, "Sprites/Test/Quadrants", {-2, 1, 0});
    SceneObject* canvasObject = run.CreateObject("Canvas", true);
    canvasObject->AddComponent<Canvas>();
    SceneObject* imageObject = run.CreateObject("Image", true);
    imageObject->SetParent(canvasObject, false);
    imageObject->GetRectTransform()->anchoredPosition = {40, -40};
    imageObject->GetRectTransform()->sizeDelta = {60, 40};
    imageObject->AddComponent<Image>()->sprite = run.GetResources().Load<Sprite>("Sprites/Test/Frame");
    SceneObject* textObject = run.CreateObject("Text", true);
    textObject->SetParent(canvasObject, false);
    textObject->GetRectTransform()->anchoredPosition = {0, 70};
    textObject->GetRectTransform()->sizeDelta = {180, 40};
    auto* text = textObject->AddComponent<Text>();
    // Latin and Chinese characters together, so the comparison covers glyphs of both scripts.
    text->text = "Escape 逃脱";
    text->fontSize = 20;
    text->color = Color(1, 1, 0, 1);
}

TEST_F(WindowBackendTest, DrawsWhatTheHeadlessFramesShow) {
    // The images live outside the two blocks because they are compared after both runs are gone.
    // Each block ends its run and backend before the next one begins.
    PixelImage windowFrame, headlessFrame;
    {
        // Deliberately a different size from the window's 200 x 200: the screen checks below can
        // pass only if opening the window changed the screen.
        escape::RunContext ctx(DrawOptions(1080, 1920));
        RegisterRenderTypes();
        BackendOptions options;
        options.headless = false;
        options.width = 200;
        options.height = 200;
        // With a fixed step the backend reports 1/60 s a frame however long the frame really took,
        // which makes the NextDelta check exact.
        options.fixedStep = true;
        auto backend = CreateBackend(options);
        ASSERT_EQ(backend->Name(), "window");
        ASSERT_TRUE(OpenWindow(*backend, ctx));
        EXPECT_EQ(ctx.GetScreen().width, 200) << "the window's size is the screen's";
        EXPECT_EQ(ctx.GetScreen().height, 200);
        EXPECT_EQ(ctx.GetScreen().safeArea, Rect(0, 0, 200, 200));
        EXPECT_DOUBLE_EQ(backend->NextDelta(ctx), 1.0 / 60);
        BuildScene(ctx);
        ASSERT_TRUE(backend->PollEvents(ctx));
        windowFrame = Frame(ctx, *backend);
    }
    {
        escape::RunContext ctx(DrawOptions(200, 200));
        auto backend = OpenDrawingBackend(ctx);
        BuildScene(ctx);
        headlessFrame = Frame(ctx, *backend);
    }
    // The loop below takes its bounds from the window's frame and reads both images, so it must
    // not run when the sizes differ.
    ASSERT_EQ(windowFrame.width, headlessFrame.width);
    ASSERT_EQ(windowFrame.height, headlessFrame.height);
    // Checks real content first: two equally blank frames would also agree with each other.
    EXPECT_TRUE(Near(windowFrame.AtScreen(65, 125), {0, 255, 0, 255}));  // the sprite's top-right quadrant
    // Differences are counted, not reported one by one, because a few are expected. The limit is
    // one percent, 400 of the 40000 pixels here.
    int differing = 0;
    for (int y = 0; y < windowFrame.height; ++y) {
        for (int x = 0; x < windowFrame.width; ++x) {
            if (!Near(windowFrame.At(x, y), headlessFrame.At(x, y), 8)) ++differing;
        }
    }
    // The window's renderer filters texture edges (glyph and slice borders)
    // a little differently; anything misplaced would differ in thousands of pixels.
    EXPECT_LE(differing, windowFrame.width * windowFrame.height / 100)
        << "pixels that differ between the window and the PNG frame";
}

// Records the application events components receive.
class AppEventRecorder : public Component {
public:
    // One word per call in order of arrival, so a test sees the sequence as well as any call that
    // came twice.
    std::vector<std::string> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

// Opens a 200 x 200 window for the run and hands the backend to the caller. A failure is only
// recorded, since ASSERT cannot be used in a function that returns a value. Callers declare the
// run before the backend, so the backend is destroyed first.
std::unique_ptr<Backend> OpenWindowBackend(RunContext& run) {
    BackendOptions options;
    options.headless = false;
    options.width = 200;
    options.height = 200;
    auto backend = CreateBackend(options);
    EXPECT_TRUE(OpenWindow(*backend, run));
    return backend;
}

TEST_F(WindowBackendTest, FocusAndCloseReachTheRunAsPauseResumeAndQuit) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenWindowBackend(ctx);
    auto* recorder = ctx.CreateObject("Recorder")->AddComponent<AppEventRecorder>();
    ctx.Step();
    using namespace native_events;
    // Posting only queues a native event; PollEvents is what passes it on to the run.
    PostFocus(false);
    PostFocus(false);  // said twice, told once
    ASSERT_TRUE(backend->PollEvents(ctx));
    EXPECT_FALSE(ctx.App().isFocused);
    PostFocus(true);
    ASSERT_TRUE(backend->PollEvents(ctx));
    EXPECT_TRUE(ctx.App().isFocused);
    // Unlike a loss of focus, this makes PollEvents return false. No Step follows, so the
    // recorder's "quit" comes from polling itself.
    PostQuit();
    EXPECT_FALSE(backend->PollEvents(ctx));
    EXPECT_TRUE(ctx.QuitRequested());
    EXPECT_FALSE(backend->PollEvents(ctx)) << "the loop stays ended";
    // Each change of focus makes two calls, the focus call before the pause call. The repeated
    // focus loss and the second poll after quitting add nothing.
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"blur", "pause", "focus", "resume", "quit"}));
}

TEST_F(WindowBackendTest, MouseAndKeysBecomeTouchZeroAndTheBackButton) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenWindowBackend(ctx);
    using namespace native_events;
    Input& input = ctx.GetInput();
    // Window points count from the top-left, touches from the bottom-left of the 200 pixel high
    // screen: y = 200 - (30 + 0.5) = 169.5, and x = 10 + 0.5.
    PostMouseButton({10, 30}, true);
    PostKey(Key::Escape, true);
    ASSERT_TRUE(backend->PollEvents(ctx));
    ctx.Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Pixel centres, counted from the bottom-left.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(10.5f, 169.5f));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    // The button is still down, so the motion continues the same touch instead of starting
    // another. Only x changes, to 40.5.
    PostMouseMotion({40, 30});
    PostKey(Key::Escape, false);
    ASSERT_TRUE(backend->PollEvents(ctx));
    ctx.Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(40.5f, 169.5f));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    PostMouseButton({40, 30}, false);
    ASSERT_TRUE(backend->PollEvents(ctx));
    ctx.Step();
    // A released touch still counts in the frame of its release, with the phase Ended; it is gone
    // in the next one.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    PostMouseMotion({60, 60});  // hovering is no touch
    ASSERT_TRUE(backend->PollEvents(ctx));
    ctx.Step();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(WindowBackendTest, AResizeChangesTheScreenAndTheFrame) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenWindowBackend(ctx);
    AddCamera(ctx);
    AddSprite(ctx, "Sprites/Test/Red");
    // The run learns of the new size through PollEvents, so polling has to come before the screen
    // checks and the frame.
    ASSERT_TRUE(native_events::ResizeWindow(300, 100));
    ASSERT_TRUE(backend->PollEvents(ctx));
    EXPECT_EQ(ctx.GetScreen().width, 300);
    EXPECT_EQ(ctx.GetScreen().height, 100);
    EXPECT_EQ(ctx.GetScreen().safeArea, Rect(0, 0, 300, 100));
    PixelImage f = Frame(ctx, *backend);
    ASSERT_EQ(f.width, 300);
    ASSERT_EQ(f.height, 100);
    // (150, 50) is the centre of the new screen. With background ten pixels further right, the two
    // probes show the sprite centred in the resized picture and not spread across it.
    EXPECT_TRUE(Near(f.AtScreen(150, 50), {255, 0, 0, 255})) << Describe(f.AtScreen(150, 50));
    EXPECT_TRUE(Near(f.AtScreen(160, 50), kBackground));
}

TEST_F(WindowBackendTest, AQuitRequestEndsTheLoop) {
    escape::RunContext ctx(DrawOptions());
    BackendOptions options;
    options.headless = false;
    auto backend = CreateBackend(options);
    ASSERT_TRUE(OpenWindow(*backend, ctx));
    // Polling succeeds first, so the false below is due to the request alone. No native event is
    // posted: a quit asked for by the program ends the loop just as closing the window does.
    EXPECT_TRUE(backend->PollEvents(ctx));
    ctx.RequestQuit();
    EXPECT_FALSE(backend->PollEvents(ctx));
}

// What the UI's input module holds for pointer 0 after a frame, and the
// pointer events the dragged image received (hover events aside: only a mouse hovers).
struct PointerFrame {
    // Stays false when the module holds no data for pointer 0. The other fields then keep their
    // defaults, so two absent frames compare equal.
    bool present = false;
    Vec2 position;
    bool dragging = false;
    // A name, not a pointer, because the two runs compared have different objects.
    std::string dragTarget;
    bool operator==(const PointerFrame&) const = default;
};

// Lets a failed EXPECT_EQ print the frames in readable form.
std::ostream& operator<<(std::ostream& out, const PointerFrame& f) {
    return out << (f.present ? "" : "absent ") << f.position.x << "," << f.position.y
               << (f.dragging ? " dragging " : " ") << f.dragTarget;
}

struct DragRecord {
    std::vector<PointerFrame> frames;
    std::vector<std::string> events;
};

// A press on an image, a drag of 300 pixels in three moves and a release,
// each fed by `feed` (window points from the top-left) and followed by one frame.
DragRecord DragAcrossAnImage(RunContext& run, const std::function<void(int kind, Vec2 windowPoint)>& feed,
                             const std::function<void()>& frame) {
    testing::UiWorld world(run);
    SceneObject* item = world.AddImage("Item", {0, 0}, {200, 200});
    DragRecord record;
    item->AddComponent<testing::EventRecorder>()->log = &record.events;
    // Relies on the UI world having brought an input module along: front() on an empty list would
    // be undefined.
    auto* module = run.Objects().FindObjectsOfType<StandaloneInputModule>().front();
    // Runs the frame first and then reads the pointer, so each entry shows the state after its
    // input was handled. The pointer data is looked up afresh each time because it can be absent.
    auto look = [&] {
        frame();
        PointerFrame f;
        if (PointerEventData* data = module->FindPointerData(0)) {
            f.present = true;
            f.position = data->position;
            f.dragging = data->dragging;
            f.dragTarget = data->pointerDrag ? data->pointerDrag->Name() : "";
        }
        record.frames.push_back(f);
    };
    const Vec2 start{540, 960};  // the centre of the image, from the top-left
    // Kinds for `feed`: 0 presses, 1 moves, 2 releases.
    feed(0, start);
    look();
    for (int i = 1; i <= 3; ++i) {
        // Each point is measured from the start, not from the last one: y goes 860, 760, 660,
        // which is upwards on the screen. The release comes at the last of these, so it adds no
        // movement.
        feed(1, start + Vec2(0, -100.0f * static_cast<float>(i)));
        look();
    }
    feed(2, start + Vec2(0, -300));
    look();
    std::erase_if(record.events, [](const std::string& e) { return e == "Item:enter" || e == "Item:exit"; });
    return record;
}

TEST_F(WindowBackendTest, TheMouseDragsAsFingerZeroDoesHeadless) {
    DragRecord windowed, headless;
    {
        escape::RunContext ctx(DrawOptions(1080, 1920));
        BackendOptions options;
        options.headless = false;
        options.width = 1080;
        options.height = 1920;
        options.fixedStep = true;
        auto backend = CreateBackend(options);
        ASSERT_TRUE(OpenWindow(*backend, ctx));
        // The drag's points are fixed for a 1080 x 1920 screen, so a window of another height
        // would make the comparison meaningless.
        ASSERT_EQ(ctx.GetScreen().height, 1920);
        windowed = DragAcrossAnImage(
            ctx,
            [](int kind, Vec2 p) {
                if (kind == 1) {
                    native_events::PostMouseMotion(p);
                } else {
                    native_events::PostMouseButton(p, kind == 0);
                }
            },
            [&] {
                // ASSERT leaves only this lambda: after a failed poll the step is skipped, but the
                // drag goes on.
                ASSERT_TRUE(backend->PollEvents(ctx));
                ctx.Step(1.0 / 60);
            });
    }
    {
        escape::RunContext ctx(DrawOptions(1080, 1920));
        auto backend = OpenDrawingBackend(ctx);
        Input& input = ctx.GetInput();
        headless = DragAcrossAnImage(
            ctx,
            [&](int kind, Vec2 p) {
                // The press at (540, 960) becomes (540.5, 959.5), and the first move, at y = 860,
                // becomes 1059.5.
                Vec2 screen{p.x + 0.5f, 1920 - (p.y + 0.5f)};  // pixel centres from the bottom-left, as the window gives
                if (kind == 0) input.PointerDown(0, screen);
                if (kind == 1) input.PointerMove(0, screen);
                if (kind == 2) input.PointerUp(0, screen);
            },
            [&] { ctx.Step(1.0 / 60); });
    }
    // One frame for the press, three for the moves and one for the release, so index 4 is the
    // release.
    ASSERT_EQ(windowed.frames.size(), 5u);
    // While the button is held, pointer 0's data is the same in both modes.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(windowed.frames[i], headless.frames[i]) << "frame " << i;
    EXPECT_TRUE(windowed.frames[1].dragging);
    EXPECT_EQ(windowed.frames[1].dragTarget, "Item");
    EXPECT_FALSE(windowed.frames[4].dragging) << "the release ends the drag";
    EXPECT_EQ(windowed.events, headless.events);
    // Three moves give three drag events; the release adds none.
    EXPECT_EQ(windowed.events, (std::vector<std::string>{"Item:down", "Item:initdrag", "Item:begindrag", "Item:drag",
                                                         "Item:drag", "Item:drag", "Item:up", "Item:enddrag"}));
}

}  // namespace
}  // namespace escape
