#pragma once
// A drag source: makes the drag when its handle decides a drag begins.
#include <memory>

#include "game/inventory/drag_data_info.h"

namespace escape {

class IDrag {
public:
    virtual ~IDrag() = default;
    // The new drag, or nullptr when nothing can be dragged.
    virtual std::shared_ptr<DragDataInfo> StartDrag() = 0;
};

}  // namespace escape
