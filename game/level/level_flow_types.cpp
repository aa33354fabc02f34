/*
 * Registers the level scene and the stage transitions by name, once per process however often it
 * is called.
 */
#include <mutex>

#include "engine/core/class_registry.h"
#include "game/level/level_scene.h"
#include "game/level/register_level_types.h"
#include "game/level/vt_stage_transition_default.h"
#include "game/level/vt_stage_transition_fsm.h"

namespace escape {

// The level flow's components: the level scene and the stage transitions.
void RegisterLevelFlowTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& r = ClassRegistry::Global();
        r.Register<LevelScene>("LevelScene")
            .Field("m_TotalStage", &LevelScene::m_TotalStage)
            .Field("m_CurStage", &LevelScene::m_CurStage);
        // The base comes before the two transitions that name it, and is marked abstract because
        // it is there to be derived from, not created.
        r.Register<VTStageTransitionBase>("VTStageTransitionBase").Abstract();
        r.Register<VTStageTransitionDefault>("VTStageTransitionDefault").Base<VTStageTransitionBase>();
        // Unlike the default transition, this one has methods that can be called by name.
        r.Register<VTStageTransitionFsm>("VTStageTransitionFsm")
            .Base<VTStageTransitionBase>()
            .Method("TransformMiddle", &VTStageTransitionFsm::TransformMiddle)
            .Method("TransformEnd", &VTStageTransitionFsm::TransformEnd);
    });
}

}  // namespace escape
