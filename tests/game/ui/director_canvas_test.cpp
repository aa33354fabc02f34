#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_director_ui.h"
#include "game/ui/rz_ui_canvas.h"
#include "game/ui/rz_ui_types.h"

namespace escape {
namespace {

// The shipped canvas template carries what the director's UI side looks for.
TEST(DirectorCanvas, ShippedTemplateIsFoundAndInitialised) {
    RegisterGameUiTypes();
    escape::RunContext run;
    SceneObject* canvasObject = InstantiateTemplate("RZUICanvas");
    ASSERT_NE(canvasObject, nullptr);
    EXPECT_NE(canvasObject->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_NE(canvasObject->GetComponent<CanvasScaler>(), nullptr);
    RZDirector director;  // not started: no configuration, so the scaler is left as the template has it
    RZDirectorUi ui;
    auto* canvas = dynamic_cast<RZUICanvas*>(ui.InitCanvas(*canvasObject, director));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Canvas()->renderMode, RenderMode::ScreenSpaceCamera);
    SceneObject* cam = run.CreateObject("cam");
    Camera* camera = cam->AddComponent<Camera>();
    ui.SetCanvasCamera(camera);
    EXPECT_EQ(canvas->Camera(), camera);
    EXPECT_EQ(canvas->Canvas()->sortingLayerName, "RZUILayer");
}

}  // namespace
}  // namespace escape
