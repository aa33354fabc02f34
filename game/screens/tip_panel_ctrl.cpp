/*
 * Shows the current level's tip and lets the player unlock first the tip, then the answer, by
 * watching a video. showed() sets the controls from the stored progress; the video callbacks store
 * an unlock and run the same update methods, so both routes end in the same look. The three answer
 * states are locked and grey, live once the tip is unlocked, and replaced by the show button once
 * the answer is.
 */
#include "game/screens/tip_panel_ctrl.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/data/tip_vo.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"
#include "game/level/vt_help_utils.h"
#include "game/screens/ads_utils.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_image_gray.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

namespace {

// Switches the button's whole object, not just its interaction; a null button is ignored.
void SetShown(RZButtonScale* button, bool shown) {
    if (button) button->Owner()->SetActive(shown);
}

}  // namespace

void TipPanelCtrl::created() {
    TipPanel* view = View();
    if (RZButtonScale* b = view->getTipBtn.Get()) b->onClick.AddListener([this] { GetTip(); });
    if (RZButtonScale* b = view->getAnswerBtn.Get()) b->onClick.AddListener([this] { GetAnswer(); });
    if (RZButtonScale* b = view->showAnswerBtn.Get()) b->onClick.AddListener([this] { ShowAnswer(); });
}

void TipPanelCtrl::showed() {
    TipPanel* view = View();
    // Without a current level the tip and the buttons keep the state they had; only the scale-in
    // below still runs.
    if (const LevelVo* level = LevelManager::SP().CurLevelVo()) {
        auto data = VTUserDataManager::SP().GetLevelData(level->ID);
        // A level with no progress entry counts as having neither tip nor answer unlocked.
        updateTip(data && data->IsTip, level->AnswerID);
        updateAnswer(data && data->IsAnswer);
    }
    if (Transform* box = view->box.Get()) {
        box->SetLocalScale({0, 0, 0});
        ScaleTo(box, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
    }
}

void TipPanelCtrl::updateTip(bool isTip, int answerID) {
    TipPanel* view = View();
    // The video callbacks also end up here, well after the click, so the view is tested again.
    if (!view) return;
    if (isTip) {
        const TipVo* tip = TipVoCfgMgr::SP().GetConfig(answerID);
        // An answerID with no tip record clears the text, so an earlier level's tip does not stay
        // visible.
        if (Text* text = view->tipTxt.Get()) text->SetText(tip ? tip->GetLang(VTHelpUtils::SystemLanguage()) : "");
    }
    if (SceneObject* box = view->tipBox.Get()) box->SetActive(isTip);
    SetShown(view->getTipBtn.Get(), !isTip);
    if (RZButtonScale* answer = view->getAnswerBtn.Get()) {
        answer->Setinteractable(isTip);
        // Until the tip is bought the answer button is greyed as well as dead.
        for (RZImageGray* gray : answer->Owner()->GetComponentsInChildren<RZImageGray>(true)) gray->SetIsGray(!isTip);
    }
}

// The two buttons are swapped, never shown together: false offers the unlock, true offers the
// answer.
void TipPanelCtrl::updateAnswer(bool isAnswer) {
    TipPanel* view = View();
    if (!view) return;
    SetShown(view->getAnswerBtn.Get(), !isAnswer);
    SetShown(view->showAnswerBtn.Get(), isAnswer);
}

void TipPanelCtrl::GetTip() { AdsUtils::SP().ShowRewardedVideo(RZEventHandler::Bind<&TipPanelCtrl::onTipVideo>(this)); }

void TipPanelCtrl::GetAnswer() {
    AdsUtils::SP().ShowRewardedVideo(RZEventHandler::Bind<&TipPanelCtrl::onAnswerVideo>(this));
}

void TipPanelCtrl::ShowAnswer() {
    auto& bus = RZEventManager::SP();
    bus.ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::AnswerPanel)});
    bus.ExecuteEvent(RZUIEvent::UIHide, {RZArg(VTUIConfig::TipPanel)});
}

// Unlocks only when the first argument is true; an empty argument list counts as not watched. The
// level is looked up anew because none may be current by the time the video reports back.
void TipPanelCtrl::onTipVideo(const std::string&, RZArgs args) {
    const LevelVo* level = LevelManager::SP().CurLevelVo();
    if (args.empty() || !args[0].AsBool() || !level) return;
    // The progress is written before the view changes, so the unlock holds even when updateTip
    // finds no view.
    VTUserDataManager::SP().ChangeLevelDataTip(level->ID);
    updateTip(true, level->AnswerID);
}

void TipPanelCtrl::onAnswerVideo(const std::string&, RZArgs args) {
    const LevelVo* level = LevelManager::SP().CurLevelVo();
    if (args.empty() || !args[0].AsBool() || !level) return;
    VTUserDataManager::SP().ChangeLevelDataAnswer(level->ID);
    updateAnswer(true);
    // Opens the answer straight away, which also hides this panel; the swapped button serves later
    // visits.
    ShowAnswer();
}

}  // namespace escape
