#pragma once
// The UI framework's world for tests: the canvas object (as the "RZUICanvas"
// template gives it) with RZUICanvas initialised, the main camera with the
// 2D ray caster, the input module on a host object, and a test view class.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/run.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/core/rz_event_manager.h"
#include "game/ui/rz_2d_raycaster.h"
#include "game/ui/rz_input_module.h"
#include "game/ui/rz_ui_base_view.h"
#include "game/ui/rz_ui_canvas.h"
#include "game/ui/rz_ui_ctrl_template.h"
#include "game/ui/rz_ui_event.h"
#include "game/ui/rz_ui_mananger.h"
#include "game/ui/rz_ui_types.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape::testing {

// Records its view calls into the log its controller gave it.
class TestPanelView : public RZUIBaseView {
public:
    std::vector<std::string>* log = nullptr;
    void Show() override {
        if (log) log->push_back("view.Show");
        RZUIBaseView::Show();
    }
};

// A controller that records its hooks and what it saw.
class TestPanelCtrl : public RZUICtrlTemplate<TestPanelView> {
public:
    TestPanelCtrl(RZUIVo vo, std::vector<std::string>* log) : RZUICtrlTemplate(std::move(vo)), log_(log) {}
    std::vector<RZArg> userDataAtShow;
    using RZUICtrlTemplate::clickCloseUI;

protected:
    void created() override {
        View()->log = log_;
        Add("created");
    }
    void showed() override {
        userDataAtShow.push_back(UserData());
        Add("showed");
    }
    void hided() override { Add("hided"); }
    void destoryed() override { Add("destoryed"); }

private:
    void Add(const char* what) { log_->push_back(std::to_string(m_uivo.UIID) + "." + what); }
    std::vector<std::string>* log_;
};

inline void RegisterTestViews() {
    RegisterGameUiTypes();
    ClassRegistry::Global().Register<TestPanelView>("TestPanelView").Base<RZUIBaseView>();
}

struct GameUiWorld {
    escape::RunContext& run;
    UiWorld ui;
    RZUICanvas* uiCanvas = nullptr;
    RZInputModule* module = nullptr;
    RZ2DRaycaster* raycaster = nullptr;

    explicit GameUiWorld(escape::RunContext& r) : run(r), ui((RegisterTestViews(), r), /*withModule=*/false) {
        uiCanvas = ui.canvasObject->AddComponent<RZUICanvas>();
        uiCanvas->init();
        uiCanvas->SetCamera(ui.camera);
        module = run.CreateObject("RZDirectorGo")->AddComponent<RZInputModule>();
        // The director's ray caster replaces the stock one on the camera.
        SceneObject* cam = ui.camera->Owner();
        run.Objects().DestroyImmediate(cam->GetComponent<Physics2DRaycaster>());
        raycaster = cam->AddComponent<RZ2DRaycaster>();
        raycaster->maxRayIntersections = 32;
    }

    static void Raise(const char* tag, std::initializer_list<RZArg> args = {}) {
        RZEventManager::SP().ExecuteEvent(tag, args);
    }
};

}  // namespace escape::testing
