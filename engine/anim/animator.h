#pragma once
// Plays animation clips on a scene object. An animator has layers (layer 0
// first, later layers drawn over it), each with named states; a state plays
// one clip, once or looping, at its own speed. Per-frame advancing happens in
// the animator phase of the frame; animation events call the named
// registered method on the object's components (SendMessage).
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/scene_object.h"

namespace escape {

struct AnimatorStateDef {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: a state with nothing to play
    bool loop = false;
    float speed = 1;
};

struct AnimatorLayerDef {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateDef> states;
};

// What a layer is playing.
struct AnimatorStateInfo {
    std::string name;            // empty when the layer plays nothing
    float normalizedTime = 0;    // 0 at the start, 1 at the end of one pass; counts on while looping
    float length = 0;            // seconds of one pass
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
public:
    // "Let the animator choose" the start time: the state starts from its beginning.
    static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

    // Serialised fields.
    float speed = 1;
    std::vector<AnimatorLayerDef> layers;

    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }
    int LayerCount() const { return static_cast<int>(layers.size()); }
    bool HasState(int layer, std::string_view state) const;

    // Plays a state on a layer (-1: the first layer that has it) from a
    // normalised time. False (and nothing changes) for an unknown state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = kDefaultTime);
    // Advances every layer by deltaTime x speed, applies the pose and fires
    // the events passed on the way. Zero time only applies the pose; so does a
    // step that is negative or not finite.
    void Update(float deltaTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The name of the clip the layer plays (empty for none).
    std::string CurrentClipName(int layer) const;
    // Puts every layer that plays nothing into its default state (done before
    // the first frame; callable earlier by components that need to know).
    void StartDefaultStates();
    // Every layer plays nothing, as in a new animator: the default states
    // start again with the next start call (a reused object's, see
    // ObjectStore::Renew) or StartDefaultStates.
    void Rewind();
    // True when every layer has played a state that does not loop to its end.
    bool AtRest() const;

    void OnCreate() override;
    void OnStart() override;

private:
    struct LayerPlay {
        int state = -1;
        double time = 0;          // seconds into the state, not wrapped (double: frame steps add up exactly enough)
        bool fresh = false;       // events at the start time still due
        unsigned serial = 0;      // changes with every Play
    };
    void EnsureRuntime();
    void FireEvents(size_t layer, double from, double to);
    void ApplyPose(size_t layer);
    std::vector<LayerPlay> play_;
};

template <>
struct FieldCodec<AnimatorStateDef> {
    static bool Read(const nlohmann::json& j, AnimatorStateDef& out, LoadContext& ctx, std::string& error);
};
template <>
struct FieldCodec<AnimatorLayerDef> {
    static bool Read(const nlohmann::json& j, AnimatorLayerDef& out, LoadContext& ctx, std::string& error);
};

}  // namespace escape
