/*
 * Links the settings panel's controls to the audio manager, the player's progress and the level
 * changes. created() binds the controls once, and showed() loads the stored values into them.
 * Moving the slider applies the volume at once but only marks it unsaved; hiding or destroying the
 * panel then triggers the save.
 */
#include "game/screens/set_up_panel_ctrl.h"

#include "engine/tween/tween.h"
#include "engine/ui/slider.h"
#include "game/audio/rz_audio_manager.h"
#include "game/core/rz_execute_mgr.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_button_toggle.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

namespace {
constexpr const char* kWelcomeScene = "Welcome";

// Takes the step as a member pointer so one helper serves all four buttons; a button missing from
// the template is skipped.
void Bind(const Ref<RZButtonScale>& button, SetUpPanelCtrl* ctrl, void (SetUpPanelCtrl::*step)()) {
    if (RZButtonScale* b = button.Get()) b->onClick.AddListener([ctrl, step] { (ctrl->*step)(); });
}
}  // namespace

void SetUpPanelCtrl::created() {
    SetUpPanel* view = View();
    if (Slider* slider = view->SoundSlider.Get())
        slider->onValueChanged.AddListener([this](float v) { OnSliderChange(v); });
    Bind(view->ReplayBtn, this, &SetUpPanelCtrl::ClickReplay);
    Bind(view->HomeBtn, this, &SetUpPanelCtrl::ClickHome);
    Bind(view->HelpBtn, this, &SetUpPanelCtrl::ClickHelp);
    Bind(view->AnswerBtn, this, &SetUpPanelCtrl::ClickAnswer);
}

void SetUpPanelCtrl::showed() {
    m_soundDirty = false;
    SetUpPanel* view = View();
    auto& users = VTUserDataManager::SP();
    if (RZButtonToggle* toggle = view->SoundToggle.Get()) toggle->SetisDisable(users.IsSound());
    // Showing the stored volume is no change of it: it must neither mark the
    // panel dirty nor touch the volumes.
    if (Slider* slider = view->SoundSlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(users.SoundVolume()) / 100.0f);
    // Resetting to zero makes the frame grow in on every show, not just the first. OutBack runs
    // slightly past full size before it settles.
    if (Transform* box = view->Box.Get()) {
        box->SetLocalScale({0, 0, 0});
        ScaleTo(box, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
    }
}

void SetUpPanelCtrl::OnSliderChange(float v) {
    m_soundDirty = true;
    // The cast drops the fraction: 0.456 gives 45, and 0.005 gives 0, which counts as muted below.
    m_volume = static_cast<int32_t>(v * 100);
    RZAudioManager::SP().SetMusicVolume(m_volume);
    if (SetUpPanel* view = View()) {
        if (RZButtonToggle* toggle = view->SoundToggle.Get()) toggle->SetisDisable(m_volume <= 0);
    }
    auto& users = VTUserDataManager::SP();
    users.SetSoundVolume(m_volume);
    // The stored flag is true when the volume is 0, the reverse of what its name suggests.
    // showed() passes it straight to SetisDisable, so both places must keep the same sense.
    users.SetIsSound(m_volume <= 0);
}

void SetUpPanelCtrl::hided() { saveIfDirty(); }

void SetUpPanelCtrl::destoryed() { saveIfDirty(); }

void SetUpPanelCtrl::saveIfDirty() {
    if (!m_soundDirty) return;
    // Cleared before the save, so a hide followed by a destroy saves once.
    m_soundDirty = false;
    RZExecuteMgr::SP().ExecuteHandler(VTExecuteTag::SaveUserData);
}

void SetUpPanelCtrl::ClickReplay() { LevelManager::SP().ResetLevel(); }

void SetUpPanelCtrl::ClickHome() { LevelManager::LoadScene(kWelcomeScene); }

void SetUpPanelCtrl::ClickHelp() {
    RZEventManager::SP().ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::GuidePanel)});
}

// Leads to the tip panel, where the answer is unlocked, and not to the answer itself.
void SetUpPanelCtrl::ClickAnswer() {
    auto& bus = RZEventManager::SP();
    bus.ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::TipPanel)});
    bus.ExecuteEvent(RZUIEvent::UIHide, {RZArg(m_uivo.UIID)});
}

}  // namespace escape
