/*
 * Turns touches into particle bursts. OnLateUpdate checks for a press and calls Create, which
 * replays a stopped system from partList or makes a new one when none is free. OnStart subscribes
 * with this object's pointer, so OnDestroy has to drop the subscription.
 */
#include "game/effects/click_effect_manager.h"

#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"

namespace escape::Rezo {

void ClickEffectManager::OnStart() {
    RZEventManager::SP().AddEvent<&ClickEffectManager::onGameTouchBan>(VTEvent::GameTouchBan, this);
}

void ClickEffectManager::OnDestroy() { RZEventManager::SP().RemoveAllEvent(this); }

void ClickEffectManager::onGameTouchBan(const std::string& tag, RZArgs args) {
    (void)tag;
    // True allows effects and false stops them; an event without arguments leaves the flag as it
    // was.
    if (!args.empty()) isEffect = args[0].AsBool();
}

void ClickEffectManager::OnLateUpdate() {
    if (isEffect && GameInput().GetMouseButtonDown(0)) Create();
}

void ClickEffectManager::Create() {
    ParticleSystem* effect = nullptr;
    for (auto& p : partList) {
        if (p.Get() && p->IsStopped()) {
            effect = p.Get();
            break;
        }
    }
    if (!effect) {
        SceneObject* made = InstantiateTemplate("ClickEffect", GetTransform());
        effect = made ? made->GetComponent<ParticleSystem>() : nullptr;
        if (!effect) return;
        partList.emplace_back(effect);
    }
    // Without a main camera the burst still plays, at the place it already has.
    if (Camera* cam = Camera::Main()) {
        const Vec2 screen = GameInput().MousePosition();
        effect->GetTransform()->SetPosition(cam->ScreenToWorldPoint(Vec3(screen, 0)) + Vec3(0, 0, 10));
    }
    effect->Play();
}

}  // namespace escape::Rezo
