/*
 * Fits root canvases to the screen or a camera's viewport and converts points between a rect's
 * local space, the canvas and the screen. Refresh sets the root rect's size, position and scale
 * and stores the scale factor and origin; the conversions read those from the topmost canvas, so
 * they follow its last Refresh. Before converting, they reposition the rect and its parent rects
 * from their anchors, so a move made since the last layout already counts. Nested canvases only
 * take over the root's scale factor.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <vector>

#include "engine/core/run.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_system.h"

namespace escape {

namespace {

// The same placement as RectTransform::ApplyLayout, for one rect only.
void PlaceInParent(RectTransform& rt) {
    auto* p = rt.Parent();
    if (!p || !p->IsRect()) return;
    Rect parentRect = static_cast<RectTransform*>(p)->LocalRect();
    // The anchor point is taken between the two anchors at the pivot: parent x -100, width 200,
    // anchors 0 and 1, pivot 0.5 give -100 + 200 * 0.5 = 0.
    float ax = parentRect.x + parentRect.width * (rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x);
    float ay = parentRect.y + parentRect.height * (rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y);
    Vec3 lp = rt.LocalPosition();
    rt.SetLocalPosition({ax + rt.anchoredPosition.x, ay + rt.anchoredPosition.y, lp.z});
}

}  // namespace

void PlaceRectChain(const RectTransform& rect) {
    // Parents first; recursion rather than a list keeps this free of allocations
    // (it runs for every drawn vertex), and scenes nest only so deep.
    auto* self = const_cast<RectTransform*>(&rect);
    if (Transform* parent = self->Parent(); parent && parent->IsRect())
        PlaceRectChain(*static_cast<RectTransform*>(parent));
    PlaceInParent(*self);
}

RectTransform* Canvas::Root() const { return Owner() ? Owner()->GetRectTransform() : nullptr; }

bool Canvas::IsRootCanvas() const {
    for (SceneObject* o = Owner() ? Owner()->Parent() : nullptr; o; o = o->Parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

// Goes on past the first canvas found, so with canvases nested three deep the outermost one wins.
Canvas* Canvas::RootCanvas() {
    Canvas* top = this;
    for (SceneObject* o = Owner() ? Owner()->Parent() : nullptr; o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>()) top = c;
    }
    return top;
}

void Canvas::OnEnable() {
    UiSystem::Current().AddCanvas(this);
    // Sized at once, so what is placed on it before the next frame lands right.
    if (IsRootCanvas()) Refresh();
}

void Canvas::OnDisable() {
    if (RunContext* run = RunContext::CurrentOrNull()) {
        if (auto* ui = run->FindService<UiSystem>()) ui->RemoveCanvas(this);
    }
}

void Canvas::Refresh() {
    RectTransform* root = Root();
    if (!root) return;
    if (!IsRootCanvas()) {
        // Takes the value from the root's last Refresh, so the root has to be refreshed first for
        // it to be current.
        scaleFactor_ = RootCanvas()->ScaleFactor();
        return;
    }
    const Screen& screen = RunContext::Current().GetScreen();
    float w = static_cast<float>(screen.width);
    float h = static_cast<float>(screen.height);
    // A canvas shown by a camera fills the camera's viewport.
    origin_ = {};
    if (Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr) {
        Rect view = cam->PixelRect();
        // An empty viewport keeps the whole screen, with the origin at zero.
        if (view.width > 0 && view.height > 0) {
            w = view.width;
            h = view.height;
            origin_ = {view.x, view.y};
        }
    }
    if (renderMode != RenderMode::WorldSpace) {
        auto* scaler = GetComponent<CanvasScaler>();
        scaleFactor_ = scaler ? scaler->ComputeScaleFactor(w, h, screen.dpi) : 1;
        // The size below and ScreenToLocal divide by this factor, so it must stay above zero.
        if (scaleFactor_ <= 0) scaleFactor_ = 1;
        // 1920 x 1080 pixels at factor 1.5 make a root of 1280 x 720 units.
        root->SetRootSize({w / scaleFactor_, h / scaleFactor_});
        root->pivot = {0.5f, 0.5f};
        root->SetLocalRotation(0);
        // In front of its camera, one canvas unit = scaleFactor pixels; without
        // a camera, world units are screen pixels.
        Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
        if (cam) {
            Vec3 cp = cam->GetTransform()->Position();
            float s = scaleFactor_ * cam->UnitsPerPixel();
            root->SetLocalPosition({cp.x, cp.y, cp.z + planeDistance});
            root->SetLocalScale({s, s, s});
        } else {
            // With the pivot in the middle, this puts the root's bottom-left corner at the world
            // origin.
            root->SetLocalPosition({w / 2, h / 2, 0});
            root->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
        }
    }
    root->ApplyLayout();
}

namespace {
// The screen point of a point in the canvas root's local space.
Vec2 CanvasToScreen(const RectTransform& root, float scale, Vec2 origin, Vec3 canvasLocal) {
    // r.x is the root's left edge: with r.x = -640, scale 1.5 and origin 0, local x 0 lands on
    // pixel 960.
    Rect r = root.LocalRect();
    return {origin.x + (canvasLocal.x - r.x) * scale, origin.y + (canvasLocal.y - r.y) * scale};
}
}  // namespace

Vec2 Canvas::LocalToScreen(const RectTransform& rect, Vec2 local) const {
    Vec2 screen;
    LocalToScreen(rect, std::span<const Vec2>(&local, 1), std::span<Vec2>(&screen, 1));
    return screen;
}

// Finds the root and places the chain once for the whole batch. Without a root the points pass
// through unchanged.
void Canvas::LocalToScreen(const RectTransform& rect, std::span<const Vec2> local, std::span<Vec2> screen) const {
    auto* self = const_cast<Canvas*>(this);
    Canvas* top = self->RootCanvas();
    RectTransform* root = top->Root();
    if (!root) {
        std::copy(local.begin(), local.end(), screen.begin());
        return;
    }
    PlaceRectChain(rect);
    for (size_t i = 0; i < local.size() && i < screen.size(); ++i) {
        Vec3 world = rect.TransformPoint(Vec3(local[i]));
        // Going back through the root's inverse removes its own position and scale, so the result
        // doesn't depend on where a camera has put the canvas.
        screen[i] = CanvasToScreen(*root, top->ScaleFactor(), top->origin_, root->InverseTransformPoint(world));
    }
}

ScreenQuad Canvas::RectToScreen(const RectTransform& rect) const {
    Rect r = rect.LocalRect();
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    ScreenQuad q;
    LocalToScreen(rect, corners, q);
    return q;
}

// An upright box around the corners, so a rotated rect can give a larger one than itself.
Rect Canvas::ScreenRect(const RectTransform& rect) const {
    ScreenQuad q = RectToScreen(rect);
    float x0 = q[0].x, y0 = q[0].y, x1 = x0, y1 = y0;
    for (const Vec2& p : q) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vec2 Canvas::ScreenToLocal(const RectTransform& rect, Vec2 screen) const {
    auto* self = const_cast<Canvas*>(this);
    Canvas* top = self->RootCanvas();
    RectTransform* root = top->Root();
    if (!root) return screen;
    PlaceRectChain(rect);
    Rect r = root->LocalRect();
    float s = top->ScaleFactor();
    // Undoes CanvasToScreen: pixel 960 / 1.5 - 640 = 0. The point is taken on the root's plane, z
    // = 0.
    Vec3 canvasLocal{(screen.x - top->origin_.x) / s + r.x, (screen.y - top->origin_.y) / s + r.y, 0};
    Vec3 world = root->TransformPoint(canvasLocal);
    Vec3 local = rect.InverseTransformPoint(world);
    return local.xy();
}

Canvas* Canvas::Of(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

std::optional<Vec2> ScreenCenterOf(const SceneObject& object) {
    RectTransform* rt = object.GetRectTransform();
    Canvas* canvas = Canvas::Of(object);
    if (!rt || !canvas) return std::nullopt;
    return canvas->ScreenCenter(*rt);
}

}  // namespace escape
