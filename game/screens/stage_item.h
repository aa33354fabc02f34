#pragma once
// One level's button in the built level list: which level it starts, its
// lock type (0 locked, 1 open, 2 won: the player's entry) and whether it is
// the selected one. What the item looks like is its subclass's.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace escape {

class StageItem : public Component {
public:
    // Told when an open item is tapped.
    std::function<void(StageItem*)> OnSelectedHanld;

    virtual void InitData(const std::string& levelID, int levelNum, int lockType) = 0;
    virtual int LockType() const { return m_lockType; }
    virtual void SetLockType(int value) { m_lockType = value; }
    virtual int SelectType() const { return m_selectType; }
    virtual void SetSelectType(int value) { m_selectType = value; }
    virtual const std::string& LevelID() const { return m_levelID; }

protected:
    int m_lockType = 0;
    int m_selectType = 0;
    std::string m_levelID;
};

}  // namespace escape
