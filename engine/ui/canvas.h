#pragma once
// A UI canvas: the root of a tree of rect objects drawn on the screen. The
// canvas's own RectTransform is sized from the screen through its
// CanvasScaler; canvas units map to screen pixels by the scale factor, with
// the canvas centred on the screen. Screen points are pixels from the
// bottom-left.
#include <array>
#include <optional>
#include <span>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/core_fwd.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace escape {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Screen-space corners of a rectangle: bottom-left, top-left, top-right, bottom-right.
using ScreenQuad = std::array<Vec2, 4>;

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;              // ScreenSpaceCamera: the camera it is shown by
    float planeDistance = 100;            // ScreenSpaceCamera: distance in front of the camera
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;         // a nested canvas with its own sorting

    Camera* WorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { worldCamera = Ref<Camera>(camera); }

    // The canvas's own rectangle (its scene object's RectTransform).
    RectTransform* Root() const;
    // Canvas units to screen pixels (from the CanvasScaler, 1 without one).
    float ScaleFactor() const { return scaleFactor_; }
    // The topmost canvas this one is nested in (itself when it is a root).
    Canvas* RootCanvas();
    bool IsRootCanvas() const;

    // Re-reads the screen size and the scaler, sizes the root rectangle and
    // places every rect descendant from its anchors. Runs every frame before
    // input and before drawing; call it after changing layout by hand.
    void Refresh();

    // Screen-space corners of a rect under this canvas (placed fresh from its anchors).
    ScreenQuad RectToScreen(const RectTransform& rect) const;
    // The axis-aligned screen rectangle around RectToScreen's corners.
    Rect ScreenRect(const RectTransform& rect) const;
    Vec2 ScreenCenter(const RectTransform& rect) const { return ScreenRect(rect).Center(); }
    // A screen point in the local space of `rect` (relative to its pivot).
    Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen) const;
    // A point in the local space of `rect` in screen pixels.
    Vec2 LocalToScreen(const RectTransform& rect, Vec2 local) const;
    // The same for many points of one rect, its chain placed once (a drawn graphic's vertices).
    void LocalToScreen(const RectTransform& rect, std::span<const Vec2> local, std::span<Vec2> screen) const;

    // The canvas a scene object is drawn on (nearest Canvas up the parents), or nullptr.
    static Canvas* Of(const SceneObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
    Vec2 origin_;  // screen pixels of the root's lower-left corner (a camera's viewport may move it)
};

// The screen-space centre of a rect object drawn on a canvas; nothing when the
// object has no rect or no canvas. Scripts tap UI controls through it.
std::optional<Vec2> ScreenCenterOf(const SceneObject& object);
// Places a rect and its ancestors up to the canvas from their anchors (no
// recursion into children), so its world placement is current.
void PlaceRectChain(const RectTransform& rect);

}  // namespace escape
