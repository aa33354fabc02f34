/*
 * Shows a newly earned achievement and opens the achievement scene on a tap. OnStart wires the tap
 * first, then takes the record from AchievementMgr, which leaves none for a second card. Click
 * goes through the director when there is one.
 */
#include "game/screens/achievement_card.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/screens/achievement_mgr.h"
#include "game/ui/rz_event_trigger_listener.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

void AchievementCard::OnStart() {
    Image* img = m_Img.Get();
    if (img) {
        img->raycastTarget = true;
        auto* listener = img->Owner()->AddComponent<RZEventTriggerListener>();
        // The image may sit on another object than the card, which could go first.
        listener->OnClick.Connect([self = Ref<AchievementCard>(this)](SceneObject*, PointerEventData&) {
            if (AchievementCard* card = self.Get()) card->Click();
        });
    }
    std::optional<AchievementVo> vo = AchievementMgr::SP().GetAchievementVo();
    if (!vo) return;
    if (img) img->SetOverrideSprite(RunContext::Current().GetResources().Load<Sprite>(vo->Path));
    MoveLocalXTo(GetTransform(), kShownX, 0.5f).SetDelay(0.05f).SetEase(Ease::OutQuart);
}

void AchievementCard::Click() {
    RZDirector* director = RZDirector::SP();
    if (!director) {
        // Without a director there is nothing to run the routine on, so the scene is loaded and
        // the views are left alone.
        RunContext::Current().Scenes().LoadScene(kAchievementScene);
        return;
    }
    director->LoadScene(kAchievementScene);
    // The director runs the routine because the card may go with its scene; the routine is static
    // and touches no card member.
    director->StartCoroutine(destroyViewsAtEndOfFrame(), "AchievementCard");
}

Routine AchievementCard::destroyViewsAtEndOfFrame() {
    co_await EndOfFrame{};
    RZEventManager::SP().ExecuteEvent(RZUIEvent::UIDestoryAll);
}

}  // namespace escape
