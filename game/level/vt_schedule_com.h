#pragma once
// The timers of one scene object by id, so that machines can pause and resume
// them by id and so that they leave the run's scheduler with the object.
#include <cstdint>
#include <unordered_map>

#include "engine/core/component.h"

namespace escape {

// A pausable timer.
class IVTSchedule {
public:
    virtual ~IVTSchedule() = default;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Destroy() = 0;
};

class VTScheduleCom : public Component {
public:
    // Refuses (false) an id that is registered already.
    bool Schedule(int ID, IVTSchedule* schedule);
    void RemoveSchedule(int ID);
    void Pause(int ID);
    void Resume(int ID);
    // The timer registered under `ID`, or nullptr.
    IVTSchedule* Find(int ID) const;
    size_t Count() const { return m_Maps.size(); }

    // Every registered timer leaves the scheduler.
    void OnDestroy() override;

private:
    // Not owned: a timer unregisters itself before it goes.
    std::unordered_map<int, IVTSchedule*> m_Maps;
};

}  // namespace escape
