#pragma once
// A small game for the inventory tests: a temporary assets folder (engine
// configuration, the UI canvas, item and combination tables, the item atlas,
// the bag's templates and a level scene the test writes), and a run booted
// through the real director with a launch class that does the inventory's
// part of the game's launch. Fingers are real input events and every frame
// is run.Step().
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/types/all_types.h"
#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/ui/canvas.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/data/ui_config.h"
#include "game/inventory/drag_manager.h"
#include "game/ui/rz_director_ui.h"
#include "game/ui/rz_input_module.h"
#include "tests/support/temp_folder.h"
#include "tests/support/files.h"

namespace escape::testing {

class InventoryWorld;
inline InventoryWorld*& CurrentInventoryWorld() {
    static InventoryWorld* world = nullptr;
    return world;
}

class InventoryWorld {
public:
    static constexpr const char* kLaunchModule = "InventoryTests";
    static constexpr const char* kLaunchClass = "Launch";
    // The reference screen: canvas units are screen pixels.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 1136;

    testing::TempAssets assets;
    // Extra launch work of a test (controllers, tables), run after the drag manager's Init.
    std::function<void()> launch;

    InventoryWorld() {
        CurrentInventoryWorld() = this;
        RegisterAllTypes();
        RZLaunchRegistry::Register<Launch>(kLaunchModule, kLaunchClass);
        assets.Write("Resources/RZEngineConfig.json", std::string(R"({"m_AssemblyName": ")") + kLaunchModule +
                                                          R"(", "m_LaunchClassName": ")" + kLaunchClass +
                                                          "\"}");
        assets.Write("Resources/RZUICanvas.json", ReadShipped("Resources/RZUICanvas.json"));
        // 100 pixels per world unit on the 1136-pixel-high screen.
        WriteScene("Level", R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"class": "Camera", "orthographicSize": 5.68}]}]})");
    }
    ~InventoryWorld() {
        run_.reset();
        CurrentInventoryWorld() = nullptr;
    }
    InventoryWorld(const InventoryWorld&) = delete;
    InventoryWorld& operator=(const InventoryWorld&) = delete;

    void WriteScene(const std::string& name, const std::string& json) {
        assets.Write("Scenes/" + name + ".json", json);
    }

    // Boots the run into `scene` on a touch screen of the reference size; with
    // `open`, the run is first given to it (a window backend, whose mouse
    // stands for the finger).
    RunContext& Boot(const std::string& scene = "Level", const std::function<void(RunContext&)>& open = {}) {
        run_.reset();
        RunOptions options;
        options.assetsDir = assets.Root();
        options.dataDir = assets.Root() / "data";
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        run_ = std::make_unique<RunContext>(options);
        if (open) {
            open(*run_);
        } else {
            run_->GetInput().SetTouchSupported(true);
        }
        InstallGameUiServices(*run_);
        RZDirector::InstallStartupHook(*run_);
        if (run_->Start(scene)) run_->Step();
        return *run_;
    }
    RunContext& Run() { return *run_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) run_->Step();
    }

    SceneObject* Canvas() const { return RZDirector::SP()->UICanvasObject(); }
    // A rect object under `parent`, centred at `offset` from its parent's centre.
    SceneObject* AddRect(const std::string& name, SceneObject* parent, Vec2 offset, Vec2 size) {
        SceneObject* o = run_->CreateObject(name, true);
        o->SetParent(parent, false);
        auto* rt = o->GetRectTransform();
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
        return o;
    }
    static Vec2 ScreenOf(const SceneObject& o) { return *ScreenCenterOf(o); }
    // A world point on the screen through the main camera.
    static Vec2 ScreenOfWorld(Vec2 world) {
        return {kWidth / 2.0f + world.x * 100, kHeight / 2.0f + world.y * 100};
    }

    void Down(Vec2 p, int id = 0) {
        run_->GetInput().PointerDown(id, p);
        run_->Step();
    }
    void Move(Vec2 p, int id = 0) {
        run_->GetInput().PointerMove(id, p);
        run_->Step();
    }
    void Up(Vec2 p, int id = 0) {
        run_->GetInput().PointerUp(id, p);
        run_->Step();
    }
    // From `from` to `to` in `steps` frames of equal moves, the finger kept down.
    void Pull(Vec2 from, Vec2 to, int steps, int id = 0) {
        Down(from, id);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
    }


private:
    // The inventory's part of the game's launch, in the launch's order.
    struct Launch : RZLaunchApp {
        void StartUp() override {
            UIConfig::Init();
            DragManager::SP().Init();
            if (auto& extra = CurrentInventoryWorld()->launch) extra();
        }
    };

    std::unique_ptr<RunContext> run_;
};

}  // namespace escape::testing
