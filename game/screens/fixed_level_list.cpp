#include "game/screens/fixed_level_list.h"

#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"

namespace escape {

void ItemSpecification::LevelOver() {
    LevelManager& levels = LevelManager::SP();
    const LevelVo* current = levels.CurLevelVo();
    if (!current) return;
    if (current->ID == "s29") {
        std::optional<UserLevelData> last = VTUserDataManager::SP().GetLevelData("s30");
        int type = last ? last->Type : 0;
        if (type == 1 || type == 2) {
            levels.CreateLevel("s30");
            return;
        }
        // An entry of a type the progress never writes is left alone.
        if (type != 0) return;
    } else if (current->ID != "s30") {
        return;
    }
    levels.BackLevelScene();
}

}  // namespace escape
