#pragma once
// An animation clip as data: tracks of keyframes on the animated object or
// its descendants, and animation events. Loaded from the resource store
// ("Anims/DoorOpen" is Resources/Anims/DoorOpen.json), format in
// docs/animation.md:
//   {"length": 1.0,
//    "tracks": [{"path": "Lid", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, ...]}],
//    "events": [{"time": 1.0, "function": "onRZAnimateComplete"}, {"time": 0.5, "function": "onRZEvent", "string": "Open"}]}
// Properties: position, scale (local, [x, y(, z)]), rotation (degrees about
// z), color ([r, g, b(, a)]), anchoredPosition ([x, y]), sprite (a sprite
// path; holds until the next key) and active (a bool; holds likewise).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/core/resources.h"
#include "engine/core/value.h"
#include "engine/render/sprite.h"

namespace escape {

enum class AnimProperty { LocalPosition, LocalScale, Rotation, Color, AnchoredPosition, Sprite, Active };

struct AnimKey {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
    std::shared_ptr<Sprite> sprite;  // sprite keys
    bool flag = false;               // active keys
};

struct AnimTrack {
    std::string path;  // "" is the animated object itself
    AnimProperty property = AnimProperty::LocalPosition;
    int components = 3;  // numbers per key for number properties
    std::vector<AnimKey> keys;  // by ascending time
};

struct AnimEvent {
    float time = 0;
    std::string function;
    Value argument;  // none, or the "string", "int", "float" or "bool" given
};

class AnimationClip : public Resource {
public:
    std::string name;
    float length = 0;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // by ascending time
};

// Reads a clip; false with `error` naming the place on bad data.
bool ParseAnimationClip(const nlohmann::json& j, Resources* store, AnimationClip& out, std::string& error);

// The key values at time t: numbers interpolated linearly between keys,
// sprites and flags held from the last key at or before t.
AnimKey SampleTrack(const AnimTrack& track, float t);

}  // namespace escape
