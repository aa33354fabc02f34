/*
 * Measures an object's content and resizes its rect to match, while enabled fitters stay
 * registered with the UiSystem.
 */
#include "engine/ui/content_size_fitter.h"

#include <cmath>

#include "engine/core/run.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_system.h"

namespace escape {

float ContentSizeFitter::PreferredSize(int axis) const {
    if (!Owner()) return 0;
    // Read in place: fitters are measured every frame.
    for (const auto& c : Owner()->Components()) {
        auto* g = dynamic_cast<LayoutGroup*>(c.get());
        // The first enabled layout group decides alone; graphics count only when there is none.
        if (g && !c->IsDestroyRequested() && g->Enabled()) return g->PreferredSize(axis);
    }
    return GraphicPreferredSize(*Owner(), axis);
}

bool ContentSizeFitter::Fit() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    bool changed = false;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 ? horizontalFit : verticalFit) != FitMode::PreferredSize) continue;
        // Width is applied before height is measured, so a height that depends on the width sees
        // the new one.
        const float wanted = PreferredSize(axis);
        const float now = axis == 0 ? rt->Size().x : rt->Size().y;
        // The tolerance keeps rounding noise from reporting a change on every pass.
        if (std::fabs(wanted - now) < 1e-4f) continue;
        rt->SetSizeWithCurrentAnchors(axis == 0, wanted);
        changed = true;
    }
    return changed;
}

void ContentSizeFitter::OnEnable() { UiSystem::Current().AddSizeFitter(this); }

void ContentSizeFitter::OnDisable() {
    // Disabling may happen when no run or UiSystem exists; then there is no list to leave.
    if (RunContext* run = RunContext::CurrentOrNull()) {
        if (auto* ui = run->FindService<UiSystem>()) ui->RemoveSizeFitter(this);
    }
}

}  // namespace escape
