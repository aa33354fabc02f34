/*
 * The draw functions share one engine, seeded from random_device on first use, so a fixed seed
 * repeats results only if the calls come in the same order.
 */
#include "game/effects/effects_random.h"

#include <random>

namespace escape {

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void SetEffectsRandomSeed(uint32_t seed) { Engine().seed(seed); }

float EffectsRandomFloat(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(Engine());
}

int EffectsRandomInt(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

// Rejection sampling: points are drawn in the enclosing cube until one lies within radius 1, so
// the number of engine draws varies from call to call.
Vec3 EffectsInsideUnitSphere() {
    for (;;) {
        Vec3 p{EffectsRandomFloat(-1, 1), EffectsRandomFloat(-1, 1), EffectsRandomFloat(-1, 1)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

}  // namespace escape
