#include "game/inventory/register_inventory_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "game/inventory/drag_component.h"
#include "game/inventory/drag_entry_component.h"
#include "game/inventory/drop_component.h"
#include "game/ui/rz_ui_types.h"

namespace escape {

void RegisterInventoryTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterGameUiTypes();
        auto& r = ClassRegistry::Global();
        r.Register<DragComponent>("DragComponent");
        r.Register<ScrollRectDragComponent>("ScrollRectDragComponent")
            .Base<DragComponent>()
            .Field("m_Threshold", &ScrollRectDragComponent::m_Threshold);
        r.Register<DragEntryComponent>("DragEntryComponent").Abstract();
        r.Register<UIDragEntry>("UIDragEntry").Base<DragEntryComponent>();
        r.Register<DropComponent>("DropComponent").Abstract();
    });
}

}  // namespace escape
