/*
 * Runs the game in an SDL window: it turns SDL events into input and notifications for the run,
 * measures time steps, draws frames and reads them back. Open has to succeed first; it builds the
 * window, the renderer and the render device in that order, and Close takes them down in reverse.
 * Mouse and finger positions are converted to renderer output pixels, using the size that
 * UpdateScreen stores and also passes to the run's Screen. A closed window or an SDL quit event
 * sets one flag, which PollEvents turns into a quit request.
 */
#include "engine/backend/sdl/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/backend/frame_drawer.h"
#include "engine/backend/pointer_router.h"
#include "engine/backend/sdl/sound_device.h"
#include "engine/backend/sdl/sdl_render_device.h"
#include "engine/backend/sdl/sdl_services.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/render/render_types.h"

namespace escape {

namespace {

// Keys outside this table give no value and are dropped by the caller. The Android back button
// acts as Escape.
std::optional<Key> MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_F11: return Key::F11;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return std::nullopt;
    }
}

// Without a display SDL falls back to drivers that draw where nobody sees;
// a window is only worth opening on them when the user asked for one by name.
bool RealDisplay() {
    // Null until the video subsystem has started, so this check has to come after
    // SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string_view name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

class WindowBackend : public Backend {
public:
    explicit WindowBackend(BackendOptions options) : options_(options) {}
    ~WindowBackend() override { Close(); }

    bool Open(RunContext& run) override;
    bool PollEvents(RunContext& run) override;
    double NextDelta(RunContext& run) override;
    void Present(RunContext& run) override;
    bool SaveFrame(RunContext& run, const std::filesystem::path& file) override;
    std::optional<PixelImage> CaptureFrame(RunContext& run) override;
    std::string Name() const override { return "window"; }

private:
    void Close();
    void UpdateScreen(RunContext& run);
    void ToggleFullscreen(RunContext& run);
    void HandleWindowEvent(RunContext& run, const SDL_WindowEvent& e);
    // Window points (mouse) to output pixels.
    Vec2 ToOutput(int x, int y) const;
    double Seconds() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }

    BackendOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Built on renderer_, so it must go before the renderer does. While it is null, Present and
    // CaptureFrame do nothing.
    std::unique_ptr<SdlRenderDevice> device_;
    FrameDrawer drawer_;
    PointerRouter pointers_;
    // Makes Close release the SDL subsystems once for the one successful start, since SDL counts
    // starts and stops.
    bool videoStarted_ = false;
    bool quit_ = false;
    // The focus state last told to the run; repeated events with the same state are dropped, so
    // pause and resume notices alternate.
    bool focused_ = true;
    bool fullscreen_ = false;
    bool vsync_ = false;
    // Counter ticks per second. Open reads the real value before anything calls Seconds.
    double frequency_ = 1;
    double lastStep_ = -1;
    double lastPresent_ = -1;
    // Renderer output in pixels, which on a high-DPI display can be larger than the window size in
    // points.
    int outputW_ = 0, outputH_ = 0;
};

bool WindowBackend::Open(RunContext& run) {
    // SDL reads this hint when a texture is created, so it is set before any exist.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("window: SDL could not start the video: ") + SDL_GetError());
        return false;
    }
    // From here on each failure path calls Close, which skips whatever has not been made yet.
    videoStarted_ = true;
    if (!RealDisplay()) {
        Log::Error(std::string("window: could not open the display: there is none (SDL fell back to its \"") +
                   SDL_GetCurrentVideoDriver() + "\" driver, which shows nothing)");
        Close();
        return false;
    }
    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    fullscreen_ = options_.fullscreen;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // A width or height of zero or less selects the default, each on its own: 800 by 0 opens as
    // 800 by 960.
    int w = options_.width > 0 ? options_.width : 540, h = options_.height > 0 ? options_.height : 960;
    window_ = SDL_CreateWindow("Escape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::Error(std::string("window: cannot open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(std::string("window: cannot draw in the window: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // Taken from the renderer itself rather than from what was requested, because the software
        // fallback did not ask for vsync and Present relies on this to decide whether to sleep.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("window: drawing with SDL's ") + info.name + " renderer" + (vsync_ ? ", paced by vsync" : ""));
    }
    RegisterRenderTypes();  // sprites and atlases load from here on
    InstallSdlServices(run);
    // RunFonts returns the same library that the text measure uses, so layout and drawing agree on
    // the fonts.
    device_ = std::make_unique<SdlRenderDevice>(renderer_, RunFonts(run));
    // Needs both window_ and renderer_, and has to come before any pointer event is converted to
    // pixels.
    UpdateScreen(run);
    run.GetInput().SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    run.GetInput().SetMousePresent(true);

    // The result is ignored on purpose: a missing sound device does not stop the window from
    // opening.
    InstallSoundDevice(run);
    // Both clocks start after the slow setup, so the first step does not include the time spent
    // opening.
    lastStep_ = lastPresent_ = Seconds();
    return true;
}

// The order matters: the device uses the renderer, and the renderer draws into the window. Each
// pointer is cleared after use, so the destructor can call this again after a failed Open without
// releasing anything twice.
void WindowBackend::Close() {
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

void WindowBackend::UpdateScreen(RunContext& run) {
    // Without a usable size the run's Screen keeps its last one, so it is not given a zero width
    // or height.
    if (SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_) != 0 || outputW_ <= 0 || outputH_ <= 0) return;
    Screen& screen = run.GetScreen();
    // One resize can arrive as both SIZE_CHANGED and RESIZED; the comparison lets the second pass
    // without setting the size again.
    if (screen.width != outputW_ || screen.height != outputH_) screen.SetSize(outputW_, outputH_);
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // A display that reports no density leaves the previous dpi in place.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) screen.dpi = dpi;
}

void WindowBackend::ToggleFullscreen(RunContext& run) {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("window: cannot switch full screen: ") + SDL_GetError());
        // The flag was flipped first to choose the target mode, so a failed switch flips it back
        // to match the window.
        fullscreen_ = !fullscreen_;
    }
    UpdateScreen(run);
}

// Adds half a point to aim at the centre, then scales by output size over window size. With a
// window 540 points wide and 1080 output pixels, the scale is 2 and x = 10 becomes 21. A window
// size of zero falls back to a scale of 1.
Vec2 WindowBackend::ToOutput(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(outputW_) / static_cast<float>(ww) : 1;
    float sy = wh > 0 ? static_cast<float>(outputH_) / static_cast<float>(wh) : 1;
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy};
}

void WindowBackend::HandleWindowEvent(RunContext& run, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateScreen(run); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focused_) {
                focused_ = false;
                run.NotifyFocus(false);
                run.NotifyPause(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focused_) {
                focused_ = true;
                run.NotifyFocus(true);
                run.NotifyPause(false);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
    }
}

bool WindowBackend::PollEvents(RunContext& run) {
    if (!window_) return false;
    Input& input = run.GetInput();
    // Read afresh at each use, because a resize handled earlier in the same loop changes outputH_.
    auto height = [this] { return static_cast<float>(outputH_); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(run, e.window); break;
            case SDL_RENDER_DEVICE_RESET:
                // The textures went with the device: start a fresh cache.
                device_ = std::make_unique<SdlRenderDevice>(renderer_, RunFonts(run));
                break;
            case SDL_KEYDOWN:
                // Holding a key makes SDL repeat the event; just the first press is passed on.
                if (e.key.repeat) break;
                // F11 switches the window and is still delivered to the run as a key.
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen(run);
                if (auto key = MapKey(e.key.keysym.sym)) input.KeyDown(*key);
                break;
            case SDL_KEYUP:
                if (auto key = MapKey(e.key.keysym.sym)) input.KeyUp(*key);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL derives from touches are skipped here, or a touch would
                // count twice beside the finger events below.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointers_.MouseDown(input, ToOutput(e.button.x, e.button.y), height());
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointers_.MouseMove(input, ToOutput(e.motion.x, e.motion.y), height());
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointers_.MouseUp(input, ToOutput(e.button.x, e.button.y), height());
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so 0.5 on a 1080 pixel
                // wide output is 540.
                Vec2 p{e.tfinger.x * static_cast<float>(outputW_), e.tfinger.y * static_cast<float>(outputH_)};
                if (e.type == SDL_FINGERDOWN) {
                    // With multi-touch off only the first finger counts.
                    if (!input.MultiTouchEnabled() && pointers_.FingersDown() > 0) break;
                    pointers_.FingerDown(input, e.tfinger.fingerId, p, height());
                } else if (e.type == SDL_FINGERMOTION) {
                    pointers_.FingerMove(input, e.tfinger.fingerId, p, height());
                } else {
                    pointers_.FingerUp(input, e.tfinger.fingerId, p, height());
                }
                break;
            }
            default: break;
        }
        // Events still queued behind a quit are left unhandled.
        if (quit_) break;
    }
    // If a quit was already requested elsewhere, the run is not notified a second time.
    if (quit_ && !run.QuitRequested()) {
        run.NotifyQuit();
        run.RequestQuit();
    }
    // False also when the run itself asked to quit, so either side can end the loop.
    return !quit_ && !run.QuitRequested();
}

// With a fixed step the answer is 1 / fps whatever the clock says, for example 0.04 at 25 fps.
// Otherwise it is the time since the previous call, held between 0 and 0.25 seconds, so a two
// second stall yields 0.25.
double WindowBackend::NextDelta(RunContext&) {
    double fps = options_.fps > 0 ? options_.fps : 60;
    double now = Seconds();
    double measured = now - lastStep_;
    lastStep_ = now;
    if (options_.fixedStep) return 1.0 / fps;
    // A long stall (a dragged window, a breakpoint) is not replayed as one huge step.
    return std::clamp(measured, 0.0, 0.25);
}

void WindowBackend::Present(RunContext& run) {
    if (!device_) return;
    drawer_.Draw(run, *device_);
    SDL_RenderPresent(renderer_);
    // Without vsync (or when asked for fewer frames than the display shows) wait out the frame.
    double fps = options_.fps > 0 ? options_.fps : 60;
    // At 30 fps with 12 ms gone since the last present, about 21 ms remain and are slept. With
    // vsync and a target of 55 or more the display does the pacing, and a second wait could miss
    // its next refresh.
    double wait = 1.0 / fps - (Seconds() - lastPresent_);
    if (wait > 0.001 && (!vsync_ || fps < 55)) SDL_Delay(static_cast<Uint32>(wait * 1000));
    // Taken after the sleep, so the next frame's budget starts where this one ended.
    lastPresent_ = Seconds();
}

std::optional<PixelImage> WindowBackend::CaptureFrame(RunContext& run) {
    if (!device_) return std::nullopt;
    // The presented buffer is gone; the frame is drawn again (nothing changed since).
    drawer_.Draw(run, *device_);
    return device_->ReadPixels();
}

bool WindowBackend::SaveFrame(RunContext& run, const std::filesystem::path& file) {
    auto image = CaptureFrame(run);
    return image && SavePixelImagePng(*image, file);
}

}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options) {
    return std::make_unique<WindowBackend>(options);
}

}  // namespace escape
