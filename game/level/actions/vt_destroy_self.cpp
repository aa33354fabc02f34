/*
 * Hands the resolved target and a delay clamped to zero or more (-2 becomes 0) to the run's
 * objects and finishes at once, reporting an absent target only when OnInit has not already done
 * so.
 */
#include "game/level/actions/vt_destroy_self.h"

#include "engine/core/run.h"

namespace escape {

void VTDestroySelf::Reset() {
    gameObject = VTSceneRef<FsmOwnerDefault>();
    delay = 0.0f;
}

void VTDestroySelf::OnInit() { ReportMissing(gameObject); }

void VTDestroySelf::OnEnter() {
    if (SceneObject* target = GetOwnerDefaultTarget(gameObject.value)) {
        const float d = Get(delay);
        RunContext::Current().Objects().Destroy(target, d <= 0 ? 0.0f : d);
    } else if (!gameObject.IsMissing()) {
        ReportBadData("no target object");
    }
    Finish();
}

}  // namespace escape
