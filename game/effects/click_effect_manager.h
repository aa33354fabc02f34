#pragma once
// Plays a particle burst wherever the player touches, unless "GameTouchBan"
// said touches are off. Finished bursts are reused.
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "game/core/rz_arg.h"

namespace escape::Rezo {

class ClickEffectManager : public Component {
public:
    std::vector<Ref<ParticleSystem>> partList;
    bool isEffect = true;

    void Create();
    void onGameTouchBan(const std::string& tag, RZArgs args);

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
};

}  // namespace escape::Rezo
