#pragma once
// The scene a run starts from when no --scene is given.
namespace escape::app {
inline constexpr const char* kFirstScene = "Sample";
}
