/*
 * Builds SDL events by hand and pushes them onto SDL's queue, where they wait until the program
 * next reads it. Apart from quit, each event carries the id of the first open window, or 0 when
 * there is none. Events start zeroed, so fields not set here stay 0.
 */
#include "engine/backend/sdl/native_events.h"

#include <SDL.h>

namespace escape::native_events {

namespace {

// Window ids start at 1 and grow as windows are created, so a window opened after others were
// closed can have a higher id. Ids from 64 on are not looked at.
SDL_Window* FirstWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
}

Uint32 WindowId() {
    SDL_Window* w = FirstWindow();
    return w ? SDL_GetWindowID(w) : 0;
}

SDL_Keycode KeycodeOf(Key key) {
    switch (key) {
        case Key::Escape: return SDLK_ESCAPE;
        case Key::Space: return SDLK_SPACE;
        case Key::Return: return SDLK_RETURN;
        case Key::F11: return SDLK_F11;
        case Key::Left: return SDLK_LEFT;
        case Key::Right: return SDLK_RIGHT;
        case Key::Up: return SDLK_UP;
        case Key::Down: return SDLK_DOWN;
    }
    return SDLK_UNKNOWN;
}

// The meaning of a and b depends on the kind: a size change passes width and height, while focus
// events leave both 0.
void PostWindowEvent(Uint8 kind, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    SDL_PushEvent(&e);
}

}  // namespace

void PostQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void PostFocus(bool gained) { PostWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST); }

void PostKey(Key key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = KeycodeOf(key);
    SDL_PushEvent(&e);
}

void PostMouseButton(Vec2 p, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    // A device id other than SDL_TOUCH_MOUSEID marks this as a real mouse, not one SDL derives
    // from touch.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // The cast drops the fraction: 10.9 becomes 10.
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
}

void PostMouseMotion(Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.which = 0;
    e.motion.x = static_cast<Sint32>(p.x);
    e.motion.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
}

bool ResizeWindow(int width, int height) {
    SDL_Window* w = FirstWindow();
    if (!w) return false;
    SDL_SetWindowSize(w, width, height);
    // SDL may report the resize itself as well, so a handler should cope with seeing the same size
    // twice.
    PostWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
    return true;
}

}  // namespace escape::native_events
