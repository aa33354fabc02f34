// A bag item dragged with the mouse in a real window (SDL's off-screen video
// driver): the same pull, move and release as a finger, the same drop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define ESCAPE_TEST_LSAN 1
#endif

#include "engine/backend/backend.h"
#include "engine/backend/sdl/native_events.h"
#include "engine/fsm/state_machine.h"
#include "tests/game/inventory/bag_world.h"

namespace escape {
namespace {

using testing::BagWorld;

class WindowDrag : public ::testing::Test {
protected:
    void SetUp() override {
        const char* video = std::getenv("SDL_VIDEODRIVER");
        savedVideo_ = video ? video : "";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        backend_.reset();
        if (savedVideo_.empty()) {
            unsetenv("SDL_VIDEODRIVER");
        } else {
            setenv("SDL_VIDEODRIVER", savedVideo_.c_str(), 1);
        }
    }
    // Window points from the top-left for a screen point from the bottom-left.
    static Vec2 Window(Vec2 screen) { return {screen.x, static_cast<float>(BagWorld::kHeight) - screen.y}; }
    void Frame(BagWorld& world) {
        ASSERT_TRUE(backend_->PollEvents(world.Run()));
        world.Step();
    }

    std::unique_ptr<Backend> backend_;
    std::string savedVideo_;
#ifdef ESCAPE_TEST_LSAN
    // The system's GL driver keeps allocations until the process ends.
    __lsan::ScopedDisabler driverAllocations_;
#endif
};

TEST_F(WindowDrag, TheMouseDragsABagItemOntoItsTarget) {
    BagWorld world;
    world.WriteScene("Level", BagWorld::kDoorsLevel);
    world.BootLevel("Level", [this](RunContext& run) {
        BackendOptions options;
        options.headless = false;
        options.width = BagWorld::kWidth;
        options.height = BagWorld::kHeight;
        options.fixedStep = true;
        backend_ = CreateBackend(options);
        ASSERT_TRUE(backend_->Open(run));
    });
    ASSERT_FALSE(world.Run().GetInput().TouchSupported()) << "a window without a touch screen reads the mouse";
    world.PickUp(8);
    ASSERT_NE(BagWorld::Slot(8), nullptr);

    const Vec2 slot = BagWorld::ScreenOf(*BagWorld::Slot(8)->Owner());
    const Vec2 door = BagWorld::ScreenOfWorld({2, 0});
    native_events::PostMouseButton(Window(slot), true);
    Frame(world);
    for (int i = 1; i <= 6; ++i) {  // straight up, past the lift threshold
        native_events::PostMouseMotion(Window(slot + Vec2(0, 20.0f * static_cast<float>(i))));
        Frame(world);
    }
    const Vec2 lifted = slot + Vec2(0, 120);
    for (int i = 1; i <= 8; ++i) {  // over to the door
        native_events::PostMouseMotion(Window(lifted + (door - lifted) * (static_cast<float>(i) / 8.0f)));
        Frame(world);
    }
    native_events::PostMouseButton(Window(door), false);
    Frame(world);
    world.Step(2);

    auto* machine = world.Run().Find("Door")->GetComponent<StateMachine>();
    EXPECT_EQ(machine->ActiveStateName(), "Open") << "the drop reached the door";
    EXPECT_EQ(BagWorld::Slot(8), nullptr) << "the item was used up";
}

}  // namespace
}  // namespace escape
