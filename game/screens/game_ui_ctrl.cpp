/*
 * Connects the HUD's buttons with the event bus in both directions. Clicks send out stage steps,
 * panel requests and the start event, while incoming events set which buttons are shown, enabled
 * or lit. The stage-button box is governed separately by the bits in m_VisbleTag, so a button can
 * be active yet unseen because its box is hidden. Subscriptions last from created until destoryed,
 * with the destructor as a second chance.
 */
#include "game/screens/game_ui_ctrl.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/analysis_name.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"
#include "game/level/vt_help_utils.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

namespace {

void SetShown(RZButtonScale* button, bool shown) {
    if (button) button->Owner()->SetActive(shown);
}

}  // namespace

// Removes the subscriptions if destoryed never ran, but only while there is still a run context to
// ask for the bus.
GameUICtrl::~GameUICtrl() {
    if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
}

// Subscribes first, then fills the view. The tip button gets its state here directly, since
// progress saved earlier sends no event now.
void GameUICtrl::created() {
    m_VisbleTag = 0;
    auto& bus = RZEventManager::SP();
    bus.AddEvent<&GameUICtrl::onUpdateStageBtn>(VTEvent::VTUI_GameUI_UpdateStageBtn, this);
    bus.AddEvent<&GameUICtrl::onUpdateTipBtn>(VTEvent::VTUI_GameUI_UpdateTipBtn, this);
    bus.AddEvent<&GameUICtrl::onVisbleStageBtnBox>(VTEvent::VTUI_GameUI_VisbleStageBtnBox, this);
    bus.AddEvent<&GameUICtrl::onAddChild>(VTEvent::VTUI_GameUI_AddChild, this);
    bus.AddEvent<&GameUICtrl::onGameTouchBan>(VTEvent::GameTouchBan, this);
    bus.AddEvent<&GameUICtrl::onShowStartBtn>(LaunchEventTags::ShowStartBtn, this);
    bus.AddEvent<&GameUICtrl::onHideStartBtn>(LaunchEventTags::HideStartBtn, this);

    GameUI* view = View();
    VTHelpUtils::SetItemDragLayer(view->GetTransform());

    if (RZButtonScale* b = view->PreStageBtn.Get()) b->onClick.AddListener([this] { PreStage(); });
    if (RZButtonScale* b = view->NextStageBtn.Get()) b->onClick.AddListener([this] { NextStage(); });
    if (RZButtonScale* b = view->TipBtn.Get()) b->onClick.AddListener([this] { OpenTip(); });
    if (RZButtonScale* b = view->MenuBtn.Get()) b->onClick.AddListener([this] { OpenMenu(); });

    if (Text* title = view->LevelTxt.Get()) {
        const LevelVo* level = LevelManager::SP().CurLevelVo();
        title->SetText(level ? AnalysisName::Language(level->Order) : std::string());
    }
    UpdateTipBtn();
    // Hidden until a ShowStartBtn event asks for it.
    SetShown(view->PushBtn.Get(), false);
}

void GameUICtrl::destoryed() {
    // The layer set in created is this view's transform, so it is withdrawn before the view goes.
    VTHelpUtils::SetItemDragLayer(nullptr);
    RZEventManager::SP().RemoveAllEvent(this);
}

// Only ever switches to the lit picture; nothing here turns it back, so an unlocked tip stays lit
// for the life of the view.
void GameUICtrl::UpdateTipBtn() {
    GameUI* view = View();
    const LevelVo* level = LevelManager::SP().CurLevelVo();
    if (!view || !level) return;
    auto data = VTUserDataManager::SP().GetLevelData(level->ID);
    if (!data || !(data->IsTip || data->IsAnswer)) return;
    RZButtonScale* tip = view->TipBtn.Get();
    Image* image = tip ? tip->m_image.Get() : nullptr;
    // Falls back to an Image on the button's own object when m_image is not set.
    if (!image && tip) image = tip->GetComponent<Image>();
    if (image && view->TipLight) image->sprite = view->TipLight;
}

// Each bit is a separate reason to hide, so one caller cannot reveal the box while another still
// needs it hidden. Hiding with masks 1 and 2 gives 3; clearing 1 leaves 2 and the box stays
// hidden; clearing 2 gives 0 and shows it.
void GameUICtrl::VisbleStageBtnBox(bool visible, int32_t mask) {
    if (visible)
        m_VisbleTag &= ~mask;
    else
        m_VisbleTag |= mask;
    GameUI* view = View();
    // The bits are updated above even without a view or box; only the display is skipped.
    if (SceneObject* box = view ? view->StageBtnBox.Get() : nullptr) box->SetActive(m_VisbleTag == 0);
}

void GameUICtrl::changeStage(int step) {
    // Hidden before the event goes out, so the buttons are out of reach while the stage changes.
    // This method does not clear the bit; that takes a matching VisbleStageBtnBox call or event.
    VisbleStageBtnBox(false, VTHelpUtils::StageVisbleBox_Switch_Mask);
    RZEventManager::SP().ExecuteEvent(VTEvent::ChangeStage, {RZArg(step)});
}

void GameUICtrl::NextStage() { changeStage(+1); }
void GameUICtrl::PreStage() { changeStage(-1); }

void GameUICtrl::OpenTip() { RZEventManager::SP().ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::TipPanel)}); }

void GameUICtrl::OpenMenu() {
    RZEventManager::SP().ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::SetUpPanel)});
}

// The button is hidden before StartEvent is sent, so a listener that shows it again in response is
// not undone.
void GameUICtrl::Push() {
    hideStartBtn();
    RZEventManager::SP().ExecuteEvent(LaunchEventTags::StartEvent);
}

void GameUICtrl::hideStartBtn() {
    GameUI* view = View();
    RZButtonScale* push = view ? view->PushBtn.Get() : nullptr;
    if (!push) return;
    // Only the listeners added at run time go; the template's own calls stay.
    push->onClick.RemoveAllListeners();
    push->Owner()->SetActive(false);
}

void GameUICtrl::onUpdateStageBtn(const std::string&, RZArgs args) {
    GameUI* view = View();
    if (!view || args.empty()) return;
    // A value that is not a number should read as -1 and so end in the default case, with both
    // buttons hidden.
    const int state = args[0].AsInt(-1);
    bool pre = false, next = false;
    // 0 is the first stage, 1 one in between and 2 the last, so a button appears only where there
    // is a stage to go to.
    switch (state) {
        case 0: next = true; break;
        case 1: pre = next = true; break;
        case 2: pre = true; break;
        default: break;  // a level of one stage: no stage buttons
    }
    SetShown(view->PreStageBtn.Get(), pre);
    SetShown(view->NextStageBtn.Get(), next);
}

void GameUICtrl::onUpdateTipBtn(const std::string&, RZArgs) { UpdateTipBtn(); }

void GameUICtrl::onVisbleStageBtnBox(const std::string&, RZArgs args) {
    // Needs both arguments, the visibility and the mask; anything shorter is ignored.
    if (args.size() < 2) return;
    VisbleStageBtnBox(args[0].AsBool(), args[1].AsInt());
}

// Moves an opened panel's view under the HUD's root, so it belongs to the HUD's hierarchy from
// then on.
void GameUICtrl::onAddChild(const std::string&, RZArgs args) {
    GameUI* view = View();
    auto* child = args.empty() ? nullptr : args[0].AsObject<RZUIBaseView>();
    if (view && child) child->Owner()->SetParent(view->Owner(), false);
}

void GameUICtrl::onGameTouchBan(const std::string&, RZArgs args) {
    GameUI* view = View();
    if (!view || args.empty()) return;
    // Despite the event's name, true means touch is allowed. Only the two stage buttons are
    // affected, and they are disabled rather than hidden.
    const bool allowed = args[0].AsBool();
    for (RZButtonScale* b : {view->PreStageBtn.Get(), view->NextStageBtn.Get()}) {
        if (b) b->SetEnabled(allowed);
    }
}

void GameUICtrl::onShowStartBtn(const std::string&, RZArgs args) {
    GameUI* view = View();
    RZButtonScale* push = view ? view->PushBtn.Get() : nullptr;
    if (!push) return;
    // The picture is optional; without one the button keeps the sprite it has.
    if (auto sprite = args.empty() ? nullptr : args[0].AsResource<Sprite>()) {
        Image* image = push->m_image.Get();
        if (!image) image = push->GetComponent<Image>();
        if (image) image->sprite = sprite;
    }
    // Added on show and removed again by hideStartBtn, so the listener lasts only as long as the
    // button is offered.
    push->onClick.AddListener([this] { Push(); });
    push->Owner()->SetActive(true);
}

void GameUICtrl::onHideStartBtn(const std::string&, RZArgs) { hideStartBtn(); }

}  // namespace escape
