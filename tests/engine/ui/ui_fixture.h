#pragma once
// A small UI world for tests: a main camera with a 2D ray caster, a
// screen-space canvas (1080 x 1920, scale 1) with a graphic ray caster, an
// input module, and helpers that press, move and lift real fingers.
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_module.h"
#include "engine/ui/physics2d_raycaster.h"

namespace escape::testing {

// Records the pointer events its object receives as "name:event".
class EventRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<int> clickCounts;
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData& e) override {
        clickCounts.push_back(e.clickCount);
        Add("click");
    }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("initdrag"); }
    void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("enddrag"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }

private:
    void Add(const char* what) {
        if (log) log->push_back(Name() + ":" + what);
    }
};

// Records clicks only.
class ClickRecorder : public Component, public IPointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerClick(PointerEventData&) override {
        if (log) log->push_back(Name() + ":click");
    }
};

struct UiWorld {
    escape::RunContext& run;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* canvasObject = nullptr;

    explicit UiWorld(escape::RunContext& r, bool withModule = true) : run(r) {
        run.GetScreen().SetSize(1080, 1920);
        SceneObject* cam = run.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 9.6f;  // 100 pixels per world unit
        cam->AddComponent<Physics2DRaycaster>();

        canvasObject = run.CreateObject("Canvas", true);
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->SetWorldCamera(camera);
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        canvasObject->AddComponent<GraphicRaycaster>();
        if (withModule) run.CreateObject("EventSystem")->AddComponent<StandaloneInputModule>();
        canvas->Refresh();
    }

    // A rect with an image, centred at screen centre + offset (pixels at scale 1).
    SceneObject* AddImage(const std::string& name, Vec2 offset, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = run.CreateObject(name, true);
        o->SetParent(parent ? parent : canvasObject, false);
        auto* rt = o->GetRectTransform();
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
        o->AddComponent<Image>();
        canvas->Refresh();
        return o;
    }

    static Vec2 Screen(Vec2 offset) { return {540 + offset.x, 960 + offset.y}; }

    void Step1() { run.Step(); }
    void Down(Vec2 p, int id = 0) {
        run.GetInput().PointerDown(id, p);
        run.Step();
    }
    void Move(Vec2 p, int id = 0) {
        run.GetInput().PointerMove(id, p);
        run.Step();
    }
    void Up(Vec2 p, int id = 0) {
        run.GetInput().PointerUp(id, p);
        run.Step();
    }
    void Tap(Vec2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }
    // Down, then moves in `steps` equal frames to `to`, then up.
    void Drag(Vec2 from, Vec2 to, int steps, int id = 0, bool lift = true) {
        Down(from, id);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
        if (lift) Up(to, id);
    }
};

// Clicks the mouse at `p` in a row: a press, then for each gap (seconds from
// one press to the next) a release and a new press, then a final release.
inline void ClickWithGaps(RunContext& run, Vec2 p, const std::vector<double>& gaps) {
    const double frame = 1.0 / 60;
    run.GetInput().PointerDown(0, p);
    run.Step(frame);
    for (double gap : gaps) {
        run.GetInput().PointerUp(0, p);
        run.Step(frame);
        run.Step(gap - 2 * frame);
        run.GetInput().PointerDown(0, p);
        run.Step(frame);
    }
    run.GetInput().PointerUp(0, p);
    run.Step(frame);
}

}  // namespace escape::testing
