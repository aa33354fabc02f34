#pragma once
// Draws one frame of a run on a render device: each enabled camera in
// ascending depth (the first clears to its background colour) draws its
// sprite renderers and the canvases shown through it, sorted by sorting
// layer, sorting order and farthest z first, then its vignette; after every
// camera, the screen-space overlay canvases in ascending sorting order. On a
// canvas, images and texts are drawn in hierarchy order.
#include <string>
#include <string_view>

#include "engine/render/render_device.h"

namespace escape {

class RunContext;

class FrameDrawer {
public:
    static void Draw(RunContext& run, RenderDevice& device);
};

// Text with rich-text tags (<b>, <i>, <color=...>, <size=...>) left out.
std::string StripRichText(std::string_view text);

}  // namespace escape
