#pragma once
// A small particle system: Play() bursts a number of sprites from the
// object's position; each flies off in a random direction, slows, fades out
// over its lifetime and is destroyed. Particles are child scene objects with
// a sprite renderer (or, under a canvas, whatever the UI layer makes for
// them), so the ordinary drawing shows them. The random source is seeded
// per system, so headless runs repeat exactly.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace escape {

class ParticleSystem : public Component {
public:
    // Serialised fields.
    std::shared_ptr<Sprite> sprite;
    int burstCount = 8;
    float lifetime = 0.5f;       // seconds
    float startSpeed = 2;        // units (canvas units under a canvas) per second
    float speedSpread = 0.5f;    // each particle's speed varies by up to this fraction
    float drag = 2;              // speed lost per second, as a fraction
    float startSize = 1;         // local scale
    Vec2 canvasSize{32, 32};     // a particle's rectangle under a canvas
    float endSize = 0.5f;
    Color startColor = Color::White();
    bool fade = true;            // alpha falls to 0 over the lifetime
    bool playOnAwake = false;
    bool useUnscaledTime = false;
    int sortingOrder = 0;
    uint32_t seed = 1;

    // Emits one burst (a burst is the whole emission: nothing follows it).
    void Play();
    // With `clear` the live particles go at once; otherwise they live out their time.
    void Stop(bool clear = false);
    // Playing while any particle of a burst lives; stopped once the last is gone.
    bool IsPlaying() const { return !particles_.empty(); }
    bool IsStopped() const { return particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Particle {
        Ref<SceneObject> object;
        Vec3 velocity;
        float age = 0;
    };
    void Emit();
    void Tint(SceneObject& particle, Color c);
    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool seeded_ = false;
    bool underCanvas_ = false;
};

}  // namespace escape
