/*
 * Emits bursts of sprites as child objects and animates them by hand. Play decides between canvas
 * and world drawing and creates the whole burst at once; OnUpdate then moves, slows, shrinks and
 * fades each particle until its lifetime is over. The particle list is the shared state, and
 * whether the system counts as playing follows from it alone.
 */
#include "engine/anim/particle_system.h"

#include <cmath>

#include "engine/core/run.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace escape {

void ParticleSystem::OnStart() {
    if (playOnAwake) Play();
}

// Seeding happens once, so a second Play continues the random sequence and gives a different
// burst. It adds to particles still alive.
void ParticleSystem::Play() {
    if (!seeded_) {
        random_.seed(seed);
        seeded_ = true;
    }
    // Looked up on each Play, as the object may have been moved under or out of a canvas.
    underCanvas_ = Owner() && Owner()->GetComponentInParent<Canvas>() != nullptr;
    Emit();
}

void ParticleSystem::Stop(bool clear) {
    // Emission is over when Play returns, so without clear there is nothing to halt.
    if (!clear) return;
    for (auto& p : particles_) {
        if (p.object) RunContext::Current().Objects().Destroy(p.object.Get());
    }
    particles_.clear();
}

void ParticleSystem::Emit() {
    if (!Owner()) return;
    RunContext& run = RunContext::Current();
    std::uniform_real_distribution<float> angle(0, 2 * 3.14159265f);
    std::uniform_real_distribution<float> spread(-speedSpread, speedSpread);
    for (int i = 0; i < burstCount; ++i) {
        // The canvas flag must agree with the branch below, which uses the RectTransform without a
        // check.
        SceneObject* o = run.CreateObject(Owner()->Name() + " particle", underCanvas_);
        o->SetHidden(true);
        o->SetParent(Owner(), false);
        o->GetTransform()->SetLocalPosition({0, 0, 0});
        o->GetTransform()->SetLocalScale({startSize, startSize, 1});
        if (underCanvas_) {
            o->GetRectTransform()->sizeDelta = canvasSize;
            auto* image = o->AddComponent<Image>();
            image->SetSprite(sprite);
            image->raycastTarget = false;  // effects never catch touches
        } else {
            auto* r = o->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            r->sortingOrder = sortingOrder;
        }
        Tint(*o, startColor);
        // The angle is drawn before the speed; swapping the two draws changes the burst a given
        // seed produces.
        float a = angle(random_);
        // With startSpeed 2 and speedSpread 0.5 the speed lies between 1 and 3.
        float s = startSpeed * (1 + spread(random_));
        particles_.push_back({Ref<SceneObject>(o), Vec3(std::cos(a) * s, std::sin(a) * s, 0), 0});
    }
}

void ParticleSystem::Tint(SceneObject& particle, Color c) {
    if (auto* r = particle.GetComponent<SpriteRenderer>()) r->color = c;
    if (auto* image = particle.GetComponent<Image>()) image->color = c;
}

void ParticleSystem::OnUpdate() {
    const Time& time = RunContext::Current().GetTime();
    const float dt = useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    RunContext& run = RunContext::Current();
    for (auto& p : particles_) {
        SceneObject* o = p.object.Get();
        if (!o) continue;
        p.age += dt;
        if (p.age >= lifetime) {
            run.Objects().Destroy(o);
            // Marks the entry for removal after the loop; erasing here would upset the iteration.
            p.object.Reset();
            continue;
        }
        Transform* t = o->GetTransform();
        t->SetLocalPosition(t->LocalPosition() + p.velocity * dt);
        // The clamp keeps a long frame from reversing the flight: drag 2 with a step of 0.6 gives
        // -0.2, which becomes 0.
        p.velocity = p.velocity * std::max(0.0f, 1 - drag * dt);
        // Halfway through its life a particle has f = 0.5: sizes 1 and 0.5 give 0.75, and a fading
        // alpha is halved.
        const float f = lifetime > 0 ? p.age / lifetime : 1;
        const float size = Lerp(startSize, endSize, f);
        t->SetLocalScale({size, size, 1});
        Color c = startColor;
        if (fade) c.a = startColor.a * (1 - f);
        Tint(*o, c);
    }
    // Also drops particles that something else destroyed.
    std::erase_if(particles_, [](const Particle& p) { return !p.object; });
}

void ParticleSystem::OnDestroy() { particles_.clear(); }

}  // namespace escape
