#pragma once
// The effects' random source: one per process, seedable so tests and
// scripted runs repeat.
#include <cstdint>

#include "engine/core/math.h"

namespace escape {

void SetEffectsRandomSeed(uint32_t seed);
// Uniform in [min, max].
float EffectsRandomFloat(float min, float max);
// Uniform in [min, max); min when the range is empty.
int EffectsRandomInt(int min, int max);
// A point inside the unit sphere.
Vec3 EffectsInsideUnitSphere();

}  // namespace escape
