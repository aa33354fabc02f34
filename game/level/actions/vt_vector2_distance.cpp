/*
 * Measures on entering and, with everyFrame set, again on each update, since the action then does
 * not finish.
 */
#include "game/level/actions/vt_vector2_distance.h"

#include <cmath>

namespace escape {

void VTVector2Distance::Reset() {
    oneVariable = FsmVector3::None();
    towVariable = FsmVector3::None();
    storeDistance = FsmFloat();
    everyFrame = false;
}

void VTVector2Distance::store() {
    const Vec3 a = Get(oneVariable), b = Get(towVariable);
    // (1, 2, 9) and (4, 6, 0) give hypot(-3, -4) = 5.
    Set(storeDistance, std::hypot(a.x - b.x, a.y - b.y));
}

void VTVector2Distance::OnEnter() {
    store();
    if (!everyFrame) Finish();
}

void VTVector2Distance::OnUpdate() { store(); }

}  // namespace escape
