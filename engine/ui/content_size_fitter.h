#pragma once
// Sizes its rect to the preferred size of its content, on either axis: the
// size the layout group on the same object needs for its children, else the
// largest preferred size of the object's graphics (a text, an image). A scroll
// view's content with a layout group and a fitter grows with its children.
// Fitting runs in the layout pass, deepest fitters first and before layout
// groups arrange, so a group places its children in the fitted rect.
#include "engine/ui/ui_behaviour.h"

namespace escape {

class ContentSizeFitter : public UIBehaviour {
public:
    // The values follow the usual numbering; 1 (a minimum size) is not offered.
    enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // The preferred size of the content on an axis (0: width, 1: height).
    float PreferredSize(int axis) const;
    // Sizes the rect now on the fitted axes; true when its size changed.
    bool Fit();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace escape
