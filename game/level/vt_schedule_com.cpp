/*
 * Looks timers up by id and forwards pause and resume to them; an unknown id does nothing. The map
 * holds raw pointers, so a timer must be removed before it is deleted.
 */
#include "game/level/vt_schedule_com.h"

namespace escape {

bool VTScheduleCom::Schedule(int ID, IVTSchedule* schedule) {
    if (!schedule) return false;
    // A taken id keeps its first timer.
    return m_Maps.try_emplace(ID, schedule).second;
}

void VTScheduleCom::RemoveSchedule(int ID) { m_Maps.erase(ID); }

void VTScheduleCom::Pause(int ID) {
    if (IVTSchedule* s = Find(ID)) s->Pause();
}

void VTScheduleCom::Resume(int ID) {
    if (IVTSchedule* s = Find(ID)) s->Resume();
}

IVTSchedule* VTScheduleCom::Find(int ID) const {
    auto it = m_Maps.find(ID);
    return it == m_Maps.end() ? nullptr : it->second;
}

void VTScheduleCom::OnDestroy() {
    // A copy: a timer's Destroy may unregister it.
    auto timers = m_Maps;
    for (auto& [id, timer] : timers) timer->Destroy();
    m_Maps.clear();
}

}  // namespace escape
