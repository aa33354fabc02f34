#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_ui_canvas.h"
#include "game/ui/rz_ui_types.h"

namespace escape {
namespace {

// The shipped canvas template carries what the director's hook looks for.
TEST(DirectorCanvas, ShippedTemplateIsFoundAndInitialised) {
    RegisterGameUiTypes();
    escape::RunContext run;
    SceneObject* canvasObject = InstantiateTemplate("RZUICanvas");
    ASSERT_NE(canvasObject, nullptr);
    EXPECT_NE(canvasObject->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_NE(canvasObject->GetComponent<CanvasScaler>(), nullptr);
    Component* ui = RZDirector::Hooks().initCanvas(*canvasObject);
    auto* canvas = dynamic_cast<RZUICanvas*>(ui);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Canvas()->renderMode, RenderMode::ScreenSpaceCamera);
    SceneObject* cam = run.CreateObject("cam");
    Camera* camera = cam->AddComponent<Camera>();
    RZDirector::Hooks().setCanvasCamera(*ui, camera);
    EXPECT_EQ(canvas->Camera(), camera);
    EXPECT_EQ(canvas->Canvas()->sortingLayerName, "RZUILayer");
}

}  // namespace
}  // namespace escape
