/*
 * Runs one level scene from its HUD to its clearing. OnCreate opens the HUD and listens for the
 * end of the game, and OnStart corrects the stage numbers before handing them to the transition.
 * From then on stage events go through the transition, whose answer becomes m_CurStage. A game
 * over starts a routine that destroys the scene's root objects, and OnDestroy takes the HUD and
 * the event handlers away.
 */
#include "game/level/level_scene.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/ads/vt_ads_manager.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/vt_stage_transition_default.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

namespace {
constexpr const char* kMainCameraTag = "MainCamera";
}

std::string LevelScene::where() const {
    return "LevelScene on \"" + Owner()->Path() + "\" in the scene \"" +
           RunContext::Current().Scenes().Active().name + "\"";
}

void LevelScene::OnCreate() {
    // The HUD exists before the level's objects start.
    RZEventManager::SP().ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::GameUI)});
    RZEventManager::SP().AddEvent<&LevelScene::onGameOver>(VTEvent::GameOver, this);
}

void LevelScene::OnStart() {
    // Bad stage numbers are scene data errors: the level is played with the
    // nearest sound ones instead of a camera off the stages.
    if (m_TotalStage < 1) {
        Log::Error(where() + ": m_TotalStage is " + std::to_string(m_TotalStage) +
                   ", below 1; the level is played as one stage");
        m_TotalStage = 1;
    }
    if (m_CurStage < 1 || m_CurStage > m_TotalStage) {
        // Stage 5 of 3 starts on 3, and stage 0 starts on 1. std::clamp needs its low bound not
        // above its high one, so m_TotalStage must be corrected first.
        int start = std::clamp(m_CurStage, 1, m_TotalStage);
        Log::Error(where() + ": m_CurStage " + std::to_string(m_CurStage) + " is outside 1.." +
                   std::to_string(m_TotalStage) + "; the level starts on stage " + std::to_string(start));
        m_CurStage = start;
    }

    auto& bus = RZEventManager::SP();
    if (m_TotalStage > 1) bus.AddEvent<&LevelScene::onChangeStage>(VTEvent::ChangeStage, this);

    VTStageTransitionBase* transition = GetComponent<VTStageTransitionBase>();
    if (!transition) transition = Owner()->AddComponent<VTStageTransitionDefault>();
    m_Transition = transition;
    transition->Init(m_CurStage, m_TotalStage);

    auto& user = VTUserDataManager::SP();
    if (!user.IsGuide()) {
        bus.ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::GuidePanel)});
        user.SetIsGuide(true);
    }

    VTADSManager::ShowBanner(VTADSManager::BannerAdsID());
    VTADSManager::ShowInterstitial();
}

void LevelScene::onChangeStage(const std::string&, RZArgs args) {
    VTStageTransitionBase* transition = m_Transition.Get();
    if (!transition || args.empty()) return;
    // Two arguments carry the target stage in the second; otherwise the first is a step, so -1 on
    // stage 2 asks for stage 1. The sum is 64-bit so that a huge step cannot overflow int.
    int64_t target = args.size() == 2 ? args[1].AsInt() : int64_t{m_CurStage} + args[0].AsInt();
    // A step of any size lands within the int range; the transition clamps to the stages.
    m_CurStage = static_cast<int>(std::clamp<int64_t>(target, INT_MIN, INT_MAX));
    // The reached stage is stored back so that the next step counts from a real one: +1 on stage 3
    // of 3 asks for 4 and leaves 3.
    m_CurStage = transition->Transform(m_CurStage);
}

void LevelScene::onGameOver(const std::string&, RZArgs) {
    // A repeated event must not start a second clearing routine.
    if (m_clearing) return;
    m_clearing = true;
    StartRoutine(clearScene(), "clearScene");
}

Routine LevelScene::clearScene() {
    co_await NextFrame{};
    RunContext& run = RunContext::Current();
    std::vector<SceneObject*> roots = run.Objects().RootObjects(run.Scenes().Active().handle);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        // Root objects tagged as the main camera are kept.
        if ((*it)->Tag() != kMainCameraTag) run.Objects().Destroy(*it);
    }
}

void LevelScene::OnDestroy() {
    auto& bus = RZEventManager::SP();
    bus.ExecuteEvent(RZUIEvent::UIDestory, {RZArg(VTUIConfig::GameUI)});
    // The bus holds this component as the handlers' target, so they have to go with it.
    bus.RemoveAllEvent(this);
}

}  // namespace escape
