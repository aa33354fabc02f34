#pragma once
// Level 7: rain. yu_7Level spawns copies of the drop "sc_sw7_rain" under
// itself; each copy (Rain_7Level) falls and goes below y = -0.3.
#include "engine/core/component.h"
#include "game/effects/levels/copy_spawner.h"

namespace escape {

class yu_7Level : public CopySpawner {
public:
    Ref<SceneObject> yu;
    RoutineHandle async;

    void StartRain();
    void OnStart() override;

private:
    Routine Raining();
};

class Rain_7Level : public Component {
public:
    void OnUpdate() override;
};

}  // namespace escape
