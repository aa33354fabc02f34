#pragma once
// The desktop plug-in's own drawing: one top-most canvas, "PluginOverlay",
// kept across scene loads, over every camera and canvas of the game. Its
// pieces are children in a fixed stacking order (advert placeholders, then
// full-screen adverts, then the dialog, then the toast). Its ray caster lies
// above every other, so a piece that takes the pointer blocks the game
// beneath it; the rest of the overlay lets taps through.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/graphic_raycaster.h"

namespace escape {

class Canvas;

// Hits above every canvas of the game.
class OverlayRaycaster : public GraphicRaycaster {
public:
    int PriorityGroup() const override { return 2; }
};

class PluginOverlay : public Component {
public:
    static constexpr const char* kName = "PluginOverlay";
    // The overlay's pieces, from bottom to top.
    enum class Layer { Placeholder = 0, FullScreen = 1, Dialog = 2, Toast = 3 };

    // Main thread: the run's overlay, made when there is none (or it was destroyed).
    static PluginOverlay& Get();
    // The run's overlay, or nullptr.
    static PluginOverlay* Find();

    // Parents `piece` under the overlay in its layer's place (later pieces of a layer lie on top).
    void Attach(SceneObject* piece, Layer layer);
    // The live child of that name (not being destroyed), or nullptr.
    SceneObject* Child(const std::string& name) const;
    // Canvas units to screen pixels.
    float ScaleFactor() const;

private:
    void Restack();
};

// Deactivates `piece` at once and destroys it at the end of the frame, so a
// new piece of the same name is the only one found meanwhile.
void RemoveOverlayPiece(SceneObject* piece);

}  // namespace escape
