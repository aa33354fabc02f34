/*
 * Carries one drag from its start to its end on a per-frame schedule. StartDrag replaces the held
 * drag, update moves its visual while the pointer is down, and the end of the first touch sends it
 * to dropJudge, where the target takes the drag before the visual hears the result. Handlers can
 * call back into the manager, so update and dropJudge compare m_DragDataInfo with their own
 * pointer before they go on.
 */
#include "game/inventory/drag_manager.h"

#include "engine/core/input.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/core/rz_director.h"
#include "game/core/rz_schedule.h"
#include "game/level/level_ending.h"
#include "game/inventory/drag_entry_component.h"
#include "game/inventory/drop_component.h"
#include "game/ui/rz_input_module.h"

namespace escape {

namespace {
RZInputModule* InputModule() {
    // The director's module is preferred; the search through all objects serves when there is no
    // director or it has no module.
    if (RZDirector* director = RZDirector::SP())
        if (auto* module = director->RZInputModule<RZInputModule>()) return module;
    return RunContext::Current().Objects().FindObjectOfType<RZInputModule>();
}
Camera* MainCamera() {
    if (RZDirector* director = RZDirector::SP())
        if (Camera* camera = director->MainCamera()) return camera;
    return Camera::Main();
}
}  // namespace

DragManager::~DragManager() {
    // Without Init there is no schedule to remove, and without a current run the schedule is not
    // touched.
    if (m_inited && RunContext::CurrentOrNull()) RZSchedule::SP().RemoveAllSchedule(this);
}

void DragManager::Init() {
    if (m_inited) return;
    m_inited = true;
    RZSchedule::SP().AddScheduleEntry(RZLoopHandler::Bind<&DragManager::update>(this), this, false);
    // An item still under the finger goes with the level.
    LevelEnding::Get().ending.Connect([] { DragManager::SP().ForceDestroy(); });
}

void DragManager::StartDrag(std::shared_ptr<DragDataInfo> dragDataInfo) { m_DragDataInfo = std::move(dragDataInfo); }

void DragManager::ForceDestroy() {
    // The member is emptied before the visual is told, so a nested call finds no drag and returns.
    std::shared_ptr<DragDataInfo> drag = std::move(m_DragDataInfo);
    m_DragDataInfo.reset();
    if (!drag) return;
    if (DragEntryComponent* entry = drag->DragEntry.Get()) entry->ForceDestroy();
}

void DragManager::update(float) {
    if (!m_DragDataInfo) return;
    const Input& input = RunContext::Current().GetInput();
    if (input.TouchCount() > 0) {
        const Touch& first = input.GetTouch(0);
        if (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) {
            // This copy keeps the drag alive while handlers clear or replace the member.
            std::shared_ptr<DragDataInfo> drag = m_DragDataInfo;
            dropJudge(first.fingerId, drag);
            // A drag that a handler started in the meantime is a different one and must stay.
            if (m_DragDataInfo == drag) m_DragDataInfo.reset();
            return;
        }
    }
    // The primary button must count as down even when there is a touch; the touch then supplies
    // the position in place of the mouse.
    if (input.GetMouseButton(0)) {
        Vec2 position = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
        if (DragEntryComponent* entry = m_DragDataInfo->DragEntry.Get()) entry->MovePosition(MainCamera(), position);
    }
}

bool DragManager::dropJudge(int fingerId, const std::shared_ptr<DragDataInfo>& drag) {
    bool dropped = false;
    RZInputModule* module = InputModule();
    PointerEventData* data = module ? module->GetCurPointerData(fingerId) : nullptr;
    // Without a module, pointer data or an object under the finger, the drop counts as refused and
    // the visual is told false.
    if (data && data->pointerCurrentRaycast.IsValid()) {
        SceneObject* hit = data->pointerCurrentRaycast.GameObject();
        DropComponent* target = hit->GetComponent<DropComponent>();
        if (target && target->DropJudge(*drag)) {
            target->OnDrop(*drag);
            dropped = true;
        }
    }
    // A handler that ended the level has force-destroyed the drag already; its
    // visual is gone and must not give the item back.
    if (m_DragDataInfo != drag) return dropped;
    if (DragEntryComponent* entry = drag->DragEntry.Get()) entry->OnDrop(dropped, *drag);
    return dropped;
}

}  // namespace escape
