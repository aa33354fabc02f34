/*
 * Fills the level select from saved progress and handles its clicks. On start it restores the
 * scroll position, opens the chain buttons according to each level's saved type, then shows the
 * achievements and, once all are earned, the key to the last level. Buttons and marks are reached
 * by child index, so reordering children in the scene breaks this code. Leaving for a level stores
 * the scroll position for the next visit.
 */
#include "game/screens/fixed_level_list.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/vt_ads_manager.h"
#include "game/core/rz_execute_mgr.h"
#include "game/data/achievement_vo.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"
#include "game/ui/rz_button_scale.h"

namespace escape {

namespace {

// Passes null through for a missing parent or child, so nested calls such as
// ChildOf(ChildOf(level30, 1), 0) need no checks between them.
SceneObject* ChildOf(const SceneObject* parent, size_t index) {
    if (!parent) return nullptr;
    Transform* child = parent->GetTransform()->GetChild(index);
    return child ? child->Owner() : nullptr;
}

void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Enables both kinds of button, since an object may carry either.
void EnableButton(SceneObject* object) {
    if (!object) return;
    if (auto* scale = object->GetComponent<RZButtonScale>()) scale->Setinteractable(true);
    if (auto* button = object->GetComponent<Button>()) button->interactable = true;
}

// Adds `step` to the object's button, the game's or the toolkit's.
template <class Fn>
void OnClick(SceneObject* object, Fn step) {
    if (!object) return;
    if (auto* scale = object->GetComponent<RZButtonScale>()) {
        scale->onClick.AddListener(step);
    } else if (auto* button = object->GetComponent<Button>()) {
        button->onClick.AddListener(step);
    }
}

void SetImage(SceneObject* object, std::shared_ptr<Sprite> sprite) {
    if (!object) return;
    if (auto* image = object->GetComponent<Image>()) image->SetSprite(std::move(sprite));
}

SceneObject* FindInScene(const std::string& name) { return RunContext::Current().Find(name); }

}  // namespace

// The order matters: showProgress reads m_Lists, and showAchievements needs the digit sprites in
// spr.
void ItemSpecification::OnStart() {
    Preferences& prefs = RunContext::Current().Prefs();
    RectTransform* rect = Owner()->GetRectTransform();
    if (prefs.HasKey(kHighKey)) {
        if (rect) {
            rect->anchoredPosition = {0, prefs.GetFloat(kHighKey)};
            rect->ApplyLayout();
        }
    } else {
        // The first visit writes the key with 0, so later visits take the branch above.
        prefs.SetFloat(kHighKey, 0);
    }
    VTADSManager::HideBanner(VTADSManager::BannerAdsID());
    m_Lists = LevelVoCfgMgr::SP().LevelVoLists;
    showProgress();
    Resources& store = RunContext::Current().GetResources();
    // Cleared so spr holds exactly ten sprites, with index equal to digit; showAchievements skips
    // the counter for any other size.
    spr.clear();
    for (int digit = 0; digit <= 9; ++digit) spr.push_back(store.Load<Sprite>(kDigitSprite + std::to_string(digit)));
    OnClick(FindInScene("Home"), [] { LevelManager::LoadScene(kWelcomeScene); });
    showAchievements();
}

// Matches level i of m_Lists to child i, so the table's order must follow the buttons' order. Type
// 1 is open and type 2 is passed; a passed level also shows its two marks.
void ItemSpecification::showProgress() {
    auto& users = VTUserDataManager::SP();
    // Bounded by the table as well, so a list shorter than 29 levels is not read past its end.
    const size_t buttons = std::min<size_t>(kChainButtons, m_Lists.size());
    for (size_t i = 0; i < buttons; ++i) {
        SceneObject* button = ChildOf(Owner(), i);
        if (!button) break;
        std::optional<UserLevelData> entry = users.GetLevelData(m_Lists[i]->ID);
        if (!entry) continue;  // locked, as laid out
        if (entry->Type == 2) {
            SetActive(ChildOf(button, 9), false);
            EnableButton(button);
            SceneObject* passed = ChildOf(button, 6);
            SetActive(ChildOf(passed, 0), true);
            SetActive(ChildOf(passed, 1), true);
        } else if (entry->Type == 1) {
            SetActive(ChildOf(button, 9), false);
            EnableButton(button);
        }
    }
}

// Shows the earned pictures and their count, then decides whether the key and the last level are
// available.
void ItemSpecification::showAchievements() {
    auto& users = VTUserDataManager::SP();
    Resources& store = RunContext::Current().GetResources();
    const auto& records = AchievementVoCfgMgr::SP().AchievementVoLists;
    int earned = 0;
    // Scene objects and sprites are numbered by position in the table, not by achievement id. It
    // therefore advances for unearned records too: if only the third is earned, "Achi3" is filled.
    int number = 1;
    for (const AchievementVo* record : records) {
        if (users.IsAchievement(record->ID)) {
            SetImage(FindInScene("Achi" + std::to_string(number)),
                     store.Load<Sprite>(kAchievementSprite + std::to_string(number)));
            ++earned;
        }
        ++number;
    }
    SceneObject* key = FindInScene("Key");
    // Two digits: a count past 99 shows 99.
    const int shown = std::min(earned, 99);
    if (spr.size() == 10) {
        // Tens and units are split by division: 37 earned gives spr[3] and spr[7], and 5 gives
        // spr[0] and spr[5].
        SetImage(ChildOf(key, 3), spr[static_cast<size_t>(shown / 10)]);
        SetImage(ChildOf(key, 4), spr[static_cast<size_t>(shown % 10)]);
    }
    // Everything below concerns the key, which stays as laid out until the whole table is earned.
    if (earned != static_cast<int>(records.size())) return;

    SetActive(ChildOf(key, 0), true);
    SetActive(ChildOf(key, 1), true);
    // Holds a Ref rather than a bare pointer, so a click after the list is gone does nothing.
    OnClick(key, [self = Ref<ItemSpecification>(this)] {
        if (ItemSpecification* list = self.Get()) list->UnlockLastLevel();
    });
    // A saved entry means the key has been used already, so the key is hidden and level 30 is
    // drawn as passed (type 2) or just open (type 1).
    std::optional<UserLevelData> last = users.GetLevelData(kLastLevel);
    if (!last) return;  // the key waits to be used
    SceneObject* level30 = ChildOf(Owner(), kChainButtons);
    if (last->Type == 2) {
        SetActive(key, false);
        SetActive(ChildOf(level30, 0), true);
        SetActive(ChildOf(level30, 1), false);
        EnableButton(level30);
    } else if (last->Type == 1) {
        SetActive(key, false);
        // Only the padlock goes here; the lock object around it stays, unlike in the passed case.
        SetActive(ChildOf(ChildOf(level30, 1), 0), false);
        EnableButton(level30);
    }
}

// Brings the scene to the unlocked state at once, starts the animators, and then records the
// unlock. The next OnStart finds that entry and hides the key without another click.
void ItemSpecification::UnlockLastLevel() {
    SetActive(FindInScene("Key"), false);
    SceneObject* level30 = ChildOf(Owner(), kChainButtons);
    SceneObject* lock = ChildOf(level30, 1);
    SetActive(ChildOf(lock, 0), false);
    EnableButton(level30);
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(true);
    if (SceneObject* lockObject = lock) {
        if (auto* animator = lockObject->GetComponent<Animator>()) animator->SetEnabled(true);
    }
    VTUserDataManager::SP().ForceUnlockLevelData(kLastLevel);
    // The unlock would otherwise wait for whatever saves next, and a game
    // closed before that would forget that the key was used.
    RZExecuteMgr::SP().ExecuteHandler(VTExecuteTag::SaveUserData);
}

// Counterpart of the restore in OnStart: the same key and the same anchored y; 0 is stored when
// there is no rect.
void ItemSpecification::storeHigh() {
    RectTransform* rect = Owner()->GetRectTransform();
    RunContext::Current().Prefs().SetFloat(kHighKey, rect ? rect->anchoredPosition.y : 0);
}

// The selection is kept in the scene itself: whichever button has child 0 active is the selected
// one.
void ItemSpecification::OnButtonClickUp(RZButtonScale* button) {
    if (!button) return;
    SceneObject* pressed = button->Owner();
    SceneObject* mark = ChildOf(pressed, 0);
    if (mark && mark->ActiveSelf()) {
        storeHigh();
        // Level ids are the button's name with an "s" in front, so button "7" starts "s7";
        // renaming a button changes the level it opens.
        LevelManager::SP().CreateLevel("s" + pressed->Name());
        return;
    }
    // All 29 marks are cleared before the new one is set, which keeps a single selection without
    // remembering the previous button.
    for (size_t i = 0; i < kChainButtons; ++i) SetActive(ChildOf(ChildOf(Owner(), i), 0), false);
    SetActive(mark, true);
}

// Starts level 30 on one click, with no selection step. There is no progress check here; the
// button being interactable is what gates it.
void ItemSpecification::End() {
    storeHigh();
    LevelManager::SP().CreateLevel(kLastLevel);
}

// Static, so it works without a level list in the scene; it relies only on the current level and
// the saved progress.
void ItemSpecification::LevelOver() {
    LevelManager& levels = LevelManager::SP();
    const LevelVo* current = levels.CurLevelVo();
    if (!current) return;
    if (current->ID == "s29") {
        std::optional<UserLevelData> last = VTUserDataManager::SP().GetLevelData("s30");
        // No entry counts as type 0, meaning "s30" has not been opened, and falls through to the
        // level select.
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
