/*
 * Hands the showing of the answer panel to the common ShowInLevelPanel routine.
 */
#include "game/screens/answer_panel.h"

#include "game/screens/in_level_panel_show.h"

namespace escape {

void AnswerPanel::Show() { ShowInLevelPanel(*this); }

}  // namespace escape
