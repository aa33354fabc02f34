#pragma once
// The one drag in progress: its visual follows the primary pointer every frame
// (a per-frame schedule of priority 500), and when the first touch ends or is
// cancelled the drop is judged on the object under that finger, as the input
// module's current ray cast sees it.
#include <memory>

#include "game/core/rz_singleton.h"
#include "game/inventory/drag_data_info.h"

namespace escape {

class DragManager : public RZSingleton<DragManager> {
public:
    std::shared_ptr<DragDataInfo> m_DragDataInfo;

    ~DragManager();
    // Adds the per-frame schedule and ends the drag with the level (once per run).
    void Init();
    void StartDrag(std::shared_ptr<DragDataInfo> dragDataInfo);
    // Ends the drag without a drop: the visual is told to go, nothing is given back.
    void ForceDestroy();
    DragDataInfo* CurDrag() const { return m_DragDataInfo.get(); }

private:
    void update(float dlt);
    // Judges the drop for the finger and tells the visual; true when a target took it.
    bool dropJudge(int fingerId, const std::shared_ptr<DragDataInfo>& drag);
    bool m_inited = false;
};

}  // namespace escape
