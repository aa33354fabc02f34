#pragma once
// The scene a run starts from when no --scene is given: the game's opening,
// which goes on to "Welcome" when its animation ends.
namespace escape::app {
inline constexpr const char* kFirstScene = "Opening";
}
