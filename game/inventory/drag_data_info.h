#pragma once
// The drag in progress: the visual that follows the finger and the payload
// the drop targets judge.
#include <any>

#include "engine/core/object.h"

namespace escape {

class DragEntryComponent;

class DragDataInfo {
public:
    Ref<DragEntryComponent> DragEntry;
    // Any payload; the game's drags hold a std::shared_ptr to their payload class.
    std::any Data;

    // The payload as a shared_ptr<T>, or nullptr when it holds something else.
    template <class T>
    T* DataAs() const {
        auto* p = std::any_cast<std::shared_ptr<T>>(&Data);
        return p ? p->get() : nullptr;
    }
};

}  // namespace escape
