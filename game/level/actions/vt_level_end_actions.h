#pragma once
// Ending a level, won or lost. On entering, in this fixed order: end any
// drag, make the level untouchable, tell the HUD ("GameTouchBan" false), on a
// win record it ("LevelWin"), give the panel its picture when there is one
// ("RZUIUserData"), show the panel ("RZUIShow"), and clear the level
// ("GameOver"). The picture goes before the show so the panel has it when created.
#include <memory>

#include "engine/render/sprite.h"
#include "game/level/actions/vt_action.h"

namespace escape {

class VTGameEnd : public VTAction {
public:
    FsmResource<Sprite> sprite;
    void OnEnter() override;

protected:
    VTGameEnd(bool win, int panel) : m_Win(win), m_Panel(panel) {}

private:
    bool m_Win;
    int m_Panel;
};

class VTGameWin : public VTGameEnd {
public:
    VTGameWin();
};

class VTGameLose : public VTGameEnd {
public:
    VTGameLose();
};

}  // namespace escape
