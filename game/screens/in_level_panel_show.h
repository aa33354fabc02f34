#pragma once
// The show of a panel that lives inside the level's screens: its first show
// hands it to the HUD (or the lose panel once the HUD is gone) through
// "VTUI_GameUI_AddChild"; later shows activate it in place.
namespace escape {

class RZUIBaseView;

// When nothing takes the panel it goes onto the UI canvas instead, so it is
// never left unseen and untappable.
void ShowInLevelPanel(RZUIBaseView& view);

}  // namespace escape
