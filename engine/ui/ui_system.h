#pragma once
// The UI of one run: the enabled canvases, the layout groups, the content-size
// fitters and the elements waiting for a layout rebuild. Twice a frame (after
// input is read, and after the late updates, before drawing) it sizes every
// canvas from the screen, places the rects from their anchors, lets fitters
// size their rects (deepest first) and layout groups arrange children that
// changed, and runs the pending rebuild callbacks.
#include <utility>
#include <vector>

#include "engine/core/core_fwd.h"
#include "engine/core/object.h"
#include "engine/core/weak_list.h"

namespace escape {

class Canvas;
class ContentSizeFitter;
class LayoutGroup;

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

// An element that wants the rebuild callbacks (scroll views).
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate executing) = 0;
    virtual Component& ElementComponent() = 0;
};

class UiSystem {
public:
    UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Current();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    const std::vector<Ref<Canvas>>& Canvases() const { return canvases_.Items(); }

    void AddLayoutGroup(LayoutGroup* group);
    void RemoveLayoutGroup(LayoutGroup* group);
    void AddSizeFitter(ContentSizeFitter* fitter);
    void RemoveSizeFitter(ContentSizeFitter* fitter);

    // Asks for the element's rebuild callbacks at the next update.
    void RequestLayoutRebuild(ICanvasElement* element);

    // Sizes and places every canvas, arranges layout groups and runs rebuilds.
    void UpdateLayout();

private:
    WeakList<Canvas> canvases_;
    WeakList<LayoutGroup> groups_;
    WeakList<ContentSizeFitter> fitters_;
    struct Pending {
        Ref<Component> owner;
        ICanvasElement* element;
    };
    std::vector<Pending> pending_;
    // UpdateLayout's own lists, kept between frames.
    std::vector<Ref<Canvas>> canvasSnapshot_;
    std::vector<std::pair<size_t, LayoutGroup*>> groupOrder_;
    std::vector<std::pair<size_t, ContentSizeFitter*>> fitterOrder_;
    std::vector<Pending> pendingNow_;
    bool updating_ = false;
};

}  // namespace escape
