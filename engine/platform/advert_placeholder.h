#pragma once
// Banners and rectangles of the desktop plug-in: a labelled box
// ("Advert: banner", "Advert: rectangle") at the screen rectangle the advert
// was given, "PluginOverlay/Advert ID" (ID the advert's id). It takes taps
// on itself, as an advert would, and lets the rest of the screen through.
#include <string>

#include "engine/core/math.h"

namespace escape {

class SceneObject;

class AdvertPlaceholder {
public:
    AdvertPlaceholder() = delete;
    static constexpr const char* kPrefix = "Advert ";

    // Main thread: shows (or moves) the box of `adsId`, centred at (x, y)
    // screen pixels from the top-left corner, `width` x `height` pixels.
    static void Show(const std::string& adsId, const std::string& label, int x, int y, int width, int height);
    static void Hide(const std::string& adsId);
    // The advert is gone: so is its box.
    static void Remove(const std::string& adsId);
    // The box of `adsId` (shown or hidden), or nullptr.
    static SceneObject* Find(const std::string& adsId);
};

}  // namespace escape
