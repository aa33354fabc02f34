/*
 * Pages through the answer group of the current level. Showing the panel looks the group up, and
 * each page step then changes m_page, lets updatePageBtns bring it back into range and lets
 * updatePage draw it. That order matters, because the step itself checks no bounds.
 */
#include "game/screens/answer_panel_ctrl.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/level_manager.h"
#include "game/level/vt_help_utils.h"
#include "game/ui/rz_button_scale.h"

namespace escape {

namespace {

void SetShown(RZButtonScale* button, bool shown) {
    if (button) button->Owner()->SetActive(shown);
}

}  // namespace

void AnswerPanelCtrl::created() {
    m_page = 0;
    AnswerPanel* view = View();
    if (RZButtonScale* b = view->NextBtn.Get()) b->onClick.AddListener([this] { NextPage(); });
    if (RZButtonScale* b = view->PreBtn.Get()) b->onClick.AddListener([this] { PrePage(); });
}

// The group is fetched on each show, while m_page is reset only in created, so reopening the same
// view returns to the page last read.
void AnswerPanelCtrl::showed() {
    const LevelVo* level = LevelManager::SP().CurLevelVo();
    m_Lists = level ? AnswerVoCfgMgr::SP().GetGroup(level->AnswerID) : nullptr;
    updatePageBtns();
    updatePage();
    if (Transform* box = View()->Box.Get()) {
        // Scaled to zero first so the tween has its full range to grow through; OutBack overshoots
        // slightly before settling at 1.
        box->SetLocalScale({0, 0, 0});
        ScaleTo(box, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
    }
}

// The list belongs to the answer table, so only the pointer is dropped.
void AnswerPanelCtrl::destoryed() { m_Lists = nullptr; }

void AnswerPanelCtrl::NextPage() {
    ++m_page;
    updatePageBtns();
    updatePage();
}

void AnswerPanelCtrl::PrePage() {
    --m_page;
    updatePageBtns();
    updatePage();
}

// Chooses the buttons and clamps m_page as a side effect. With three pages, page 1 offers both
// buttons; page 2, or a step to 3, lands in the last branch, becomes 2 and offers only the
// previous one.
void AnswerPanelCtrl::updatePageBtns() {
    AnswerPanel* view = View();
    if (!view) return;
    const int count = m_Lists ? static_cast<int>(m_Lists->size()) : 0;
    bool next = false, pre = false;
    if (count < 2) {
        // One page (or none): no page to go to, and the page stays as it is.
    } else if (m_page <= 0) {
        m_page = 0;
        next = true;
    } else if (m_page < count - 1) {
        next = pre = true;
    } else {
        m_page = count - 1;
        pre = true;
    }
    SetShown(view->NextBtn.Get(), next);
    SetShown(view->PreBtn.Get(), pre);
}

// Draws whatever m_page points at, clearing both picture and text when there is no such page.
void AnswerPanelCtrl::updatePage() {
    AnswerPanel* view = View();
    if (!view) return;
    // A level without answer pages (a table gap) shows an empty page rather than reading past the list.
    const AnswerVo* page = m_Lists && m_page >= 0 && m_page < static_cast<int>(m_Lists->size())
                               ? &(*m_Lists)[static_cast<size_t>(m_page)]
                               : nullptr;
    if (Image* image = view->TipImg.Get())
        image->sprite = page ? RunContext::Current().GetResources().Load<Sprite>(page->TipImg) : nullptr;
    if (Text* text = view->TipText.Get()) text->SetText(page ? page->GetLang(VTHelpUtils::SystemLanguage()) : "");
}

}  // namespace escape
