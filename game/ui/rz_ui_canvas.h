#pragma once
// The one UI canvas of the run, on the root of the persistent canvas object.
// Views are attached under it on their first show and ordered by their order
// value: a higher order is a later sibling, drawn on top.
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "game/core/rz_arg.h"

namespace escape {

class RZUIBaseView;

class RZUICanvas : public Component {
public:
    std::vector<Ref<RZUIBaseView>> m_Views;  // in drawing order
    Ref<escape::Canvas> m_Canvas;

    // The engine canvas on the same object, looked up once.
    escape::Canvas* Canvas();
    // The canvas's camera.
    escape::Camera* Camera();
    // Gives the canvas its camera and puts it on the UI sorting layer (or, when
    // that layer does not exist, on top of the default one).
    void SetCamera(escape::Camera* camera);

    // Once, after the canvas object is created.
    void init();

    void OnDestroy() override;

private:
    void _onAddCanvas(const std::string& tag, RZArgs args);
    void _onRemoveCanvas(const std::string& tag, RZArgs args);
};

}  // namespace escape
