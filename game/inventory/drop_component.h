#pragma once
// A drop target: the drag manager asks the component on the object under the
// lifted finger whether it takes the drag, and hands it over.
#include "engine/core/component.h"

namespace escape {

class DragDataInfo;

class DropComponent : public Component {
public:
    virtual bool DropJudge(DragDataInfo& dragDataInfo) {
        (void)dragDataInfo;
        return true;
    }
    virtual void OnDrop(DragDataInfo& dragDataInfo) { (void)dragDataInfo; }
};

}  // namespace escape
