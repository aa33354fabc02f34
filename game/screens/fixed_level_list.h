#pragma once
// The level select's fixed list of thirty level buttons (its component is
// named ItemSpecification), on the content object of a vertical scroll view.
// Levels 1 to 29 are its children 0 to 28, named by their number: child 0
// the selection mark, child 6 the two passed marks, child 9 the lock cover,
// and a button. Level 30 is child 29: child 0 its passed mark, child 1 its
// lock (child 0 the padlock; an animator). Found by name in the scene:
// "Home", "Key" (children 0 and 1 shown once every achievement is earned,
// children 3 and 4 the tens and units of the earned count) and "Achi1",
// "Achi2", ... one picture per achievement. Level 30 opens only through the
// key, once every achievement is earned.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/data/level_vo.h"

namespace escape {

class RZButtonScale;
class Sprite;

class ItemSpecification : public Component {
public:
    // The stored preference that keeps the list's scroll position across visits.
    static constexpr const char* kHighKey = "high";
    static constexpr const char* kDigitSprite = "Level/xzgq_sz_";
    static constexpr const char* kAchievementSprite = "Achievements/Ach";
    static constexpr const char* kWelcomeScene = "Welcome";
    static constexpr const char* kLastLevel = "s30";
    // Levels 1 to 29: the chain the player opens by winning.
    static constexpr int kChainButtons = 29;

    std::vector<std::shared_ptr<Sprite>> spr;
    std::vector<const LevelVo*> m_Lists;

    void OnStart() override;
    // A level button clicked (bound in the scene): the first click selects
    // it, a click on the selected one starts its level.
    void OnButtonClickUp(RZButtonScale* button);
    // Level 30 clicked (bound in the scene).
    void End();
    // The achievement key used: level 30 opens.
    void UnlockLastLevel();

    // After the last level of a chain: from "s29" straight on to "s30" when the
    // player has opened it, otherwise (and after "s30") back to the level
    // select; after any other last level nothing happens.
    static void LevelOver();

private:
    void showProgress();
    void showAchievements();
    void storeHigh();
};

}  // namespace escape
