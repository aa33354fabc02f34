/*
 * Plays keyframe clips on scene objects, layer by layer. Play sets a layer's play head and nothing
 * else; the pose changes on the next Update, which the driver runs in the animator phase for
 * animators that are active and enabled. Update moves the play head of a layer, then applies the
 * pose, then fires events, so a handler finds the object already at the new time. Handlers may
 * call back into the animator, and a per-layer serial tells the running step that its state was
 * replaced. The codecs at the end read states and layers from scene files.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/run.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace escape {

namespace {
// Frame steps are floats; their sums land a hair off round times.
constexpr double kTimeEpsilon = 1e-6;
// The most passes of a looping clip whose events one step fires.
constexpr int kMaxPassesPerStep = 64;

// Animators of the run, advanced in the animator phase.
struct AnimatorDriver {
    // An entry turns false once its animator is gone; Advance drops such entries after its walk.
    std::vector<Ref<Animator>> animators;
    AnimatorDriver() {
        // The hook keeps a bare pointer to this driver, so the driver must stay at its address for
        // as long as the frames can call it.
        RunContext::Current().Frames().AddPhaseHook(FramePhase::Animators, [this] { Advance(); });
    }
    void Advance() {
        const float dt = RunContext::Current().GetTime().deltaTime;
        // Animation events may create animators; walk those present now.
        const size_t n = animators.size();
        // Walked by index because an event handler may append to the vector and move its storage.
        // An animator added during the walk gets its first update in the next frame.
        for (size_t i = 0; i < n && i < animators.size(); ++i) {
            Animator* a = animators[i].Get();
            if (a && !a->IsDestroyRequested() && a->IsActiveAndEnabled()) a->Update(dt);
        }
        std::erase_if(animators, [](const Ref<Animator>& r) { return !r; });
    }
};

// Writes one sampled key to the target. Rotation reads just v[0], the anchored position v[0] and
// v[1], a color all four numbers. If the target lacks the component a property needs, the track
// has no effect on it.
void ApplyTrack(SceneObject& object, const AnimTrack& track, const AnimKey& k) {
    Transform* t = object.GetTransform();
    switch (track.property) {
        case AnimProperty::LocalPosition: t->SetLocalPosition({k.v[0], k.v[1], k.v[2]}); break;
        case AnimProperty::LocalScale: t->SetLocalScale({k.v[0], k.v[1], k.v[2]}); break;
        case AnimProperty::Rotation: t->SetLocalRotation(k.v[0]); break;
        case AnimProperty::AnchoredPosition:
            if (RectTransform* r = object.GetRectTransform()) {
                r->anchoredPosition = {k.v[0], k.v[1]};
                r->ApplyLayout();
            }
            break;
        case AnimProperty::Color:
            // Both lookups run, so an object with a sprite renderer and a graphic has both
            // coloured.
            if (auto* sr = object.GetComponent<SpriteRenderer>()) sr->color = Color(k.v[0], k.v[1], k.v[2], k.v[3]);
            if (auto* g = object.GetComponent<Graphic>()) g->color = Color(k.v[0], k.v[1], k.v[2], k.v[3]);
            break;
        case AnimProperty::Sprite:
            if (auto* sr = object.GetComponent<SpriteRenderer>()) sr->sprite = k.sprite;
            if (auto* image = object.GetComponent<Image>()) image->SetSprite(k.sprite);
            break;
        case AnimProperty::Active:
            // The track is sampled again at every update, so a held flag would otherwise call
            // SetActive each frame.
            if (object.ActiveSelf() != k.flag) object.SetActive(k.flag);
            break;
    }
}
}  // namespace

void Animator::OnCreate() { RunContext::Current().Service<AnimatorDriver>().animators.push_back(Ref<Animator>(this)); }

// Gives each layer a play slot. Growing keeps the slots in use, and new ones start at state -1,
// which Update skips.
void Animator::EnsureRuntime() {
    if (play_.size() != layers.size()) play_.resize(layers.size());
}

void Animator::OnStart() { StartDefaultStates(); }

// Being const, this can't size play_ itself, so it also checks for layers that have no slot yet.
// It returns the clip's name, which may differ from the state's name.
std::string Animator::CurrentClipName(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= play_.size() || layer >= LayerCount()) return {};
    const LayerPlay& p = play_[layer];
    if (p.state < 0) return {};
    const auto& clip = layers[layer].states[p.state].clip;
    return clip ? clip->name : std::string();
}

// A layer that already plays is left alone, so a Play made before the start call is not overridden
// by the default state.
void Animator::StartDefaultStates() {
    EnsureRuntime();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (play_[i].state >= 0 || layers[i].states.empty()) continue;
        const std::string& first = layers[i].defaultState.empty() ? layers[i].states.front().name : layers[i].defaultState;
        Play(first, static_cast<int>(i), 0);
    }
}

void Animator::Rewind() {
    for (LayerPlay& p : play_) {
        p.state = -1;
        p.time = 0;
        p.fresh = false;
        // Tells an event loop that is still running for this layer to stop, when a handler calls
        // Rewind.
        ++p.serial;
    }
}

// An animator with no layers, or with a layer not yet started, is not at rest. A state without a
// clip has length 0 and rests at once. The tolerance matters for sums of frame steps: a head at
// 0.9999995 counts as the end of a 1 second clip.
bool Animator::AtRest() const {
    if (play_.size() != layers.size() || play_.empty()) return false;
    for (size_t i = 0; i < play_.size(); ++i) {
        const LayerPlay& p = play_[i];
        if (p.state < 0) return false;
        const AnimatorStateDef& s = layers[i].states[static_cast<size_t>(p.state)];
        const double length = s.clip ? s.clip->length : 0;
        if (s.loop || p.time + kTimeEpsilon < length) return false;
    }
    return true;
}

bool Animator::HasState(int layer, std::string_view state) const {
    if (layer < 0 || layer >= LayerCount()) return false;
    for (auto& s : layers[layer].states) {
        if (s.name == state) return true;
    }
    return false;
}

// If two states of a layer share a name, the first one plays. Playing the current state again
// restarts it.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureRuntime();
    if (layer < 0) {
        for (int i = 0; i < LayerCount() && layer < 0; ++i) {
            if (HasState(i, state)) layer = i;
        }
    }
    if (layer < 0 || layer >= LayerCount()) return false;
    auto& states = layers[layer].states;
    for (size_t s = 0; s < states.size(); ++s) {
        if (states[s].name != state) continue;
        LayerPlay& p = play_[layer];
        p.state = static_cast<int>(s);
        const float length = states[s].clip ? states[s].clip->length : 0;
        // kDefaultTime is minus infinity, so it ends up as 0 here, as does NaN. A finite 0.5 on a
        // 2 second clip starts the head at 1.0.
        const float n = std::isfinite(normalizedTime) ? normalizedTime : 0;
        p.time = static_cast<double>(n) * length;  // as floats, a huge time times a long clip is endless
        // Makes events lying exactly at the start time due in the next step; without it they would
        // count as already passed.
        p.fresh = true;
        ++p.serial;
        return true;
    }
    return false;
}

// A looping state reports its passes: 2.5 seconds into a 1 second clip gives 2.5. A state that
// plays once stops at 1 here, although its play head runs on. With no clip or zero length the
// result is 1, so code waiting for the end does not wait forever.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= LayerCount() || static_cast<size_t>(layer) >= play_.size()) return info;
    const LayerPlay& p = play_[layer];
    if (p.state < 0) return info;
    const AnimatorStateDef& s = layers[layer].states[p.state];
    info.name = s.name;
    info.loop = s.loop;
    info.length = s.clip ? s.clip->length : 0;
    if (info.length > 0) {
        info.normalizedTime = static_cast<float>(p.time / info.length);
        if (!s.loop && info.normalizedTime > 1) info.normalizedTime = 1;
    } else {
        info.normalizedTime = 1;
    }
    return info;
}

void Animator::Update(float deltaTime) {
    EnsureRuntime();
    // A step that is no finite, non-negative number only applies the pose: a
    // NaN or endless play head would stay so for good.
    if (!std::isfinite(deltaTime) || deltaTime < 0) deltaTime = 0;
    for (size_t i = 0; i < play_.size(); ++i) {
        if (play_[i].state < 0) continue;
        const AnimatorStateDef& s = layers[i].states[play_[i].state];
        double step = static_cast<double>(deltaTime) * speed * s.speed;
        const double from = play_[i].time;
        if (!std::isfinite(step) || !std::isfinite(from + step)) step = 0;  // an endless or NaN speed
        play_[i].time += step;
        // Taken before the events fire, to notice below whether a handler replaced the state.
        const unsigned serial = play_[i].serial;
        ApplyPose(i);
        // Events fire on forward movement alone; a negative speed moves the pose back without
        // them.
        if (deltaTime > 0 && step > 0) FireEvents(i, from, play_[i].time);
        // If a handler called Play, fresh now belongs to the new state, and clearing it would lose
        // that state's events at its start time.
        if (play_[i].serial == serial) play_[i].fresh = false;
    }
}

// Folds the unwrapped play head into the clip. With length 1, a head at 2.3 samples 0.3 when
// looping and 1.0 when playing once; a negative head samples 0.
void Animator::ApplyPose(size_t layer) {
    const LayerPlay& p = play_[layer];
    const AnimatorStateDef& s = layers[layer].states[p.state];
    if (!s.clip || !Owner()) return;
    const float length = s.clip->length;
    double t = p.time;
    if (length > 0) t = s.loop ? std::fmod(std::max(t, 0.0), static_cast<double>(length)) : std::clamp(t, 0.0, static_cast<double>(length));
    // A looping clip at the exact end of a pass shows its last frame.
    if (s.loop && length > 0 && t < kTimeEpsilon && p.time > kTimeEpsilon) t = length;
    // Later tracks overwrite earlier ones on the same property, and so do later layers, because
    // Update poses them in order. A path that finds no object is skipped.
    for (const AnimTrack& track : s.clip->tracks) {
        SceneObject* target = track.path.empty() ? Owner() : Owner()->FindChild(track.path);
        if (target) ApplyTrack(*target, track, SampleTrack(track, static_cast<float>(t)));
    }
}

void Animator::FireEvents(size_t layer, double from, double to) {
    const LayerPlay& p = play_[layer];
    const AnimatorStateDef& s = layers[layer].states[p.state];
    if (!s.clip || s.clip->events.empty() || !Owner()) return;
    const unsigned serial = p.serial;
    const bool fresh = p.fresh;
    const float length = s.clip->length;
    SceneObject* owner = Owner();
    // Events due in (from, to], and at `from` itself when the state just started.
    auto due = [&](double at) { return (at > from + kTimeEpsilon || (fresh && at >= from - kTimeEpsilon)) && at <= to + kTimeEpsilon; };
    // Returns false when the remaining events must be dropped. An event without an argument sends
    // an empty list, not a list holding an empty value.
    auto fire = [&](const AnimEvent& e) {
        Value args[1] = {e.argument};
        owner->SendMessage(e.function, std::holds_alternative<std::monostate>(e.argument)
                                            ? std::span<const Value>()
                                            : std::span<const Value>(args, 1));
        return play_[layer].serial == serial && !IsDestroyRequested();  // a handler may replay or stop it
    };
    // A looping clip of zero length is handled here too, which keeps the divisions below from
    // dividing by zero.
    if (!s.loop || length <= 0) {
        const double cap = std::max(static_cast<double>(length), 0.0);
        const double a = std::min(from, cap);
        const double b = std::min(to, cap);
        // Past the end both positions are capped to the length, so a finished state fires nothing
        // more. A fresh state still goes on, for events at its start.
        if (a == b && !fresh) return;
        for (const AnimEvent& e : s.clip->events) {
            if ((e.time > a + kTimeEpsilon || (fresh && e.time >= a - kTimeEpsilon)) && e.time <= b + kTimeEpsilon && !fire(e))
                return;
        }
        return;
    }
    // Passes are numbered from 0. Going from 0.9 to 2.1 with length 1 covers passes 0 to 2, and an
    // event at 0.5 is tried at 0.5, 1.5 and 2.5; 1.5 alone is due.
    const double first = std::floor(from / length);
    // The tolerance brings in the next pass when the step ends a hair before it, so that its
    // events at time 0 are tried.
    const double last = std::floor((to + kTimeEpsilon) / length);
    if (!std::isfinite(first) || !std::isfinite(last) || last < first) return;
    // A clip far shorter than a frame would pass countless times in one step;
    // only the events of the latest passes are fired.
    const double passes = std::min(last - first + 1, static_cast<double>(kMaxPassesPerStep));
    for (int n = 0; n < static_cast<int>(passes); ++n) {
        // Counts up to the last pass: with passes 0 to 99 and a limit of 64, k runs from 36 to 99.
        // It is a double because pass numbers can exceed an int.
        const double k = last - passes + 1 + n;
        for (const AnimEvent& e : s.clip->events) {
            const double at = k * length + e.time;
            if (due(at) && !fire(e)) return;
        }
    }
}

// --- Scene-file fields --------------------------------------------------------

bool FieldCodec<AnimatorStateDef>::Read(const nlohmann::json& j, AnimatorStateDef& out, LoadContext& ctx,
                                        std::string& error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        error = "an animator state needs a \"name\"";
        return false;
    }
    // Unknown keys are errors, so a misspelt "loop" is reported instead of leaving the default in
    // place.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "name" && k != "clip" && k != "loop" && k != "speed") {
            error = "an animator state has no key \"" + k + "\"";
            return false;
        }
    }
    out.name = j["name"].get<std::string>();
    if (j.contains("loop") && !FieldCodec<bool>::Read(j["loop"], out.loop, ctx, error)) return false;
    if (j.contains("speed") && !FieldCodec<float>::Read(j["speed"], out.speed, ctx, error)) return false;
    // A missing or null clip is valid and gives a state with nothing to play.
    if (!j.contains("clip") || j["clip"].is_null()) return true;
    const nlohmann::json& clip = j["clip"];
    // A string names a clip in the resource store; other values are parsed as a clip written
    // inline.
    if (clip.is_string()) {
        out.clip = ctx.resources ? ctx.resources->Load<AnimationClip>(clip.get<std::string>()) : nullptr;
        if (!out.clip) {
            error = "the clip \"" + clip.get<std::string>() + "\" could not be loaded";
            return false;
        }
        return true;
    }
    auto inline_clip = std::make_shared<AnimationClip>();
    // An inline clip has no file to be named after, so it starts with the state's name.
    inline_clip->name = out.name;
    std::string why;
    if (!ParseAnimationClip(clip, ctx.resources, *inline_clip, why)) {
        error = "clip: " + why;
        return false;
    }
    out.clip = std::move(inline_clip);
    return true;
}

bool FieldCodec<AnimatorLayerDef>::Read(const nlohmann::json& j, AnimatorLayerDef& out, LoadContext& ctx,
                                        std::string& error) {
    if (!j.is_object() || !j.contains("states")) {
        error = "an animator layer needs \"states\"";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "name" && k != "defaultState" && k != "states") {
            error = "an animator layer has no key \"" + k + "\"";
            return false;
        }
    }
    if (j.contains("name") && !FieldCodec<std::string>::Read(j["name"], out.name, ctx, error)) return false;
    if (j.contains("defaultState") && !FieldCodec<std::string>::Read(j["defaultState"], out.defaultState, ctx, error))
        return false;
    // Errors inside the states are read under the longer place; the outer one is put back after
    // they succeed.
    std::string outer = ctx.place;
    ctx.place += ".states";
    if (!FieldCodec<std::vector<AnimatorStateDef>>::Read(j["states"], out.states, ctx, error)) return false;
    ctx.place = outer;
    // Checked after the states are read, since it searches them. It ensures that
    // StartDefaultStates finds the state it asks Play for.
    if (!out.defaultState.empty()) {
        bool found = false;
        for (auto& s : out.states) found = found || s.name == out.defaultState;
        if (!found) {
            error = "the default state \"" + out.defaultState + "\" is not a state of the layer";
            return false;
        }
    }
    return true;
}

}  // namespace escape
