/*
 * Turns a clip's JSON into tracks, keys and events, and reads a track's value at a given time.
 * Parsing goes from the clip to its tracks and hands each key to a reader that goes by the track's
 * property, so the property is settled before the keys are read. Keys and events are sorted by
 * time, and sampling relies on the order of the keys for its binary search. The first problem
 * stops the parse with a message saying what was wrong.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace escape {

namespace {
using nlohmann::json;

// Narrowing a double beyond float's range is undefined, so such numbers are refused.
bool ReadFloat(const json& n, float& out) {
    // The test is negated so that NaN is refused as well. 3.5e38 is refused because float ends
    // near 3.4e38, while 1e-60 passes and becomes 0. On refusal out keeps its old value.
    const double d = n.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}
constexpr const char* kBeyondFloat = "a number beyond the float range";

struct PropertyName {
    const char* name;
    AnimProperty property;
    int components;
};
// The number is the most components a key may give. It is 0 for sprite and active, whose values
// ReadKey handles before it looks at the count. Names are matched exactly, including case.
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::LocalPosition, 3}, {"scale", AnimProperty::LocalScale, 3},
    {"rotation", AnimProperty::Rotation, 1},      {"color", AnimProperty::Color, 4},
    {"anchoredPosition", AnimProperty::AnchoredPosition, 2}, {"sprite", AnimProperty::Sprite, 0},
    {"active", AnimProperty::Active, 0},
};

bool ReadKey(const json& k, AnimTrack& track, Resources* store, AnimKey& key, std::string& error) {
    // The order of the tests matters: operator[] on a const json with an absent key is undefined
    // behaviour, so contains() comes first.
    if (!k.is_object() || !k.contains("time") || !k["time"].is_number() || !k.contains("value")) {
        error = "a key needs {\"time\": seconds, \"value\": ...}";
        return false;
    }
    if (!ReadFloat(k["time"], key.time)) {
        error = std::string("time: ") + kBeyondFloat;
        return false;
    }
    const json& v = k["value"];
    switch (track.property) {
        case AnimProperty::Sprite: {
            // A null is a valid key that names no sprite, whereas a path that can't be loaded is
            // an error. Without a store every path ends in that error.
            if (v.is_null()) return true;
            if (!v.is_string()) {
                error = "a sprite key's value is a sprite path";
                return false;
            }
            key.sprite = store ? store->Load<Sprite>(v.get<std::string>()) : nullptr;
            if (!key.sprite) {
                error = "the sprite \"" + v.get<std::string>() + "\" could not be loaded";
                return false;
            }
            return true;
        }
        case AnimProperty::Active:
            if (!v.is_boolean()) {
                error = "an active key's value is true or false";
                return false;
            }
            key.flag = v.get<bool>();
            return true;
        case AnimProperty::Rotation:
            if (!v.is_number()) {
                error = "a rotation key's value is a number of degrees";
                return false;
            }
            if (!ReadFloat(v, key.v[0])) {
                error = std::string("value: ") + kBeyondFloat;
                return false;
            }
            return true;
        default: break;
    }
    const size_t n = static_cast<size_t>(track.components);
    // Colours may leave out alpha (1) and vectors z (0; 1 for scale).
    const size_t least = track.property == AnimProperty::AnchoredPosition ? 2 : (track.property == AnimProperty::Color ? 3 : 2);
    // Position and scale take 2 or 3 numbers, color 3 or 4, and anchoredPosition exactly 2. The
    // upper bound also limits how far the loop below writes into key.v.
    if (!v.is_array() || v.size() < least || v.size() > n) {
        error = "the key's value needs " + std::to_string(least) + " to " + std::to_string(n) + " numbers";
        return false;
    }
    // The defaults go in before the loop so that a given number replaces them: [1, 0, 0] ends with
    // alpha 1, [1, 0, 0, 0.5] with alpha 0.5.
    if (track.property == AnimProperty::Color) key.v[3] = 1;
    if (track.property == AnimProperty::LocalScale) key.v[2] = 1;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            error = "the key's value needs numbers";
            return false;
        }
        if (!ReadFloat(v[i], key.v[i])) {
            error = std::string("value: ") + kBeyondFloat;
            return false;
        }
    }
    return true;
}
}  // namespace

// Tracks and events are appended, so out should come in without any. On failure it may already
// hold the parts read before the problem.
bool ParseAnimationClip(const json& j, Resources* store, AnimationClip& out, std::string& error) {
    if (!j.is_object()) {
        error = "a clip is a JSON object";
        return false;
    }
    // Unknown keys are refused at this level only: a misspelt "event" is an error, but extra keys
    // inside a track, a key or an event go unnoticed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "length" && it.key() != "tracks" && it.key() != "events" && it.key() != "name") {
            error = "a clip has no key \"" + it.key() + "\"";
            return false;
        }
    }
    if (j.contains("name") && j["name"].is_string()) out.name = j["name"].get<std::string>();
    // Gathers the latest key or event time for the default length. Starting at 0 keeps that length
    // from being negative when all times are.
    float lastTime = 0;
    if (j.contains("tracks")) {
        const json& tracks = j["tracks"];
        if (!tracks.is_array()) {
            error = "tracks: expected an array";
            return false;
        }
        for (size_t i = 0; i < tracks.size(); ++i) {
            const std::string where = "tracks[" + std::to_string(i) + "]";
            const json& t = tracks[i];
            if (!t.is_object() || !t.contains("property") || !t["property"].is_string() || !t.contains("keys") ||
                !t["keys"].is_array()) {
                error = where + ": a track needs \"property\" and \"keys\"";
                return false;
            }
            AnimTrack track;
            if (t.contains("path")) {
                if (!t["path"].is_string()) {
                    error = where + ".path: expected a string";
                    return false;
                }
                track.path = t["path"].get<std::string>();
            }
            const std::string prop = t["property"].get<std::string>();
            auto p = std::find_if(std::begin(kProperties), std::end(kProperties),
                                  [&](const PropertyName& n) { return prop == n.name; });
            if (p == std::end(kProperties)) {
                error = where + ".property: unknown property \"" + prop + "\"";
                return false;
            }
            track.property = p->property;
            track.components = p->components;
            for (size_t k = 0; k < t["keys"].size(); ++k) {
                AnimKey key;
                if (!ReadKey(t["keys"][k], track, store, key, error)) {
                    // Puts the place before ReadKey's message, as in "tracks[0].keys[2]: time: a
                    // number beyond the float range".
                    error = where + ".keys[" + std::to_string(k) + "]: " + error;
                    return false;
                }
                track.keys.push_back(std::move(key));
            }
            // Keys may be written in any order. The stable sort leaves keys of equal time as
            // written, which decides the values on either side of a jump.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
            if (!track.keys.empty()) lastTime = std::max(lastTime, track.keys.back().time);
            out.tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array()) {
            error = "events: expected an array";
            return false;
        }
        for (size_t i = 0; i < events.size(); ++i) {
            const json& e = events[i];
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                !e["function"].is_string()) {
                error = "events[" + std::to_string(i) + "]: an event needs \"time\" and \"function\"";
                return false;
            }
            AnimEvent ev;
            float number = 0;
            // A numeric "float" is range-checked even when a "string" or an "int" is then taken as
            // the argument.
            if (!ReadFloat(e["time"], ev.time) || (e.contains("float") && e["float"].is_number() &&
                                                   !ReadFloat(e["float"], number))) {
                error = "events[" + std::to_string(i) + "]: " + kBeyondFloat;
                return false;
            }
            ev.function = e["function"].get<std::string>();
            // The first match wins: with "int" 3 and "float" 2.5 the argument is 3. A value of the
            // wrong type is passed over, and with no match the argument keeps its initial value.
            if (e.contains("string") && e["string"].is_string()) ev.argument = e["string"].get<std::string>();
            else if (e.contains("int") && e["int"].is_number_integer()) ev.argument = e["int"].get<int>();
            else if (e.contains("float") && e["float"].is_number()) ev.argument = number;
            else if (e.contains("bool") && e["bool"].is_boolean()) ev.argument = e["bool"].get<bool>();
            lastTime = std::max(lastTime, ev.time);
            out.events.push_back(std::move(ev));
        }
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // An explicit length replaces this one even when it is shorter: keys up to 2 s with "length"
    // 1.5 give 1.5.
    out.length = lastTime;
    if (j.contains("length")) {
        if (!j["length"].is_number() || !ReadFloat(j["length"], out.length) || out.length < 0) {
            error = "length: expected a number of seconds, not negative, within the float range";
            return false;
        }
    }
    return true;
}

AnimKey SampleTrack(const AnimTrack& track, float t) {
    if (track.keys.empty()) return {};
    // Written so that NaN fails both tests and reads as the first key: the
    // search below would find no key after it and read past the last one.
    if (!(t > track.keys.front().time)) return track.keys.front();
    if (!(t < track.keys.back().time)) return track.keys.back();
    // Both ends are dealt with above, so next is neither the first key nor the end. With keys at
    // 0, 1, 1 and 2, a time of 1 finds the key at 2, and the later of the two at 1 becomes a.
    auto next = std::upper_bound(track.keys.begin(), track.keys.end(), t,
                                 [](float time, const AnimKey& k) { return time < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    // Sprites and flags can't be blended, so the earlier key holds until the next one is reached.
    if (track.property == AnimProperty::Sprite || track.property == AnimProperty::Active) return a;
    AnimKey out = a;
    float span = b.time - a.time;
    // Keys at 1 and 3 sampled at 1.5 give f = 0.5 / 2 = 0.25, a quarter of the way from a to b.
    float f = span > 0 ? (t - a.time) / span : 1;
    for (int i = 0; i < 4; ++i) out.v[i] = Lerp(a.v[i], b.v[i], f);
    out.time = t;
    return out;
}

}  // namespace escape
