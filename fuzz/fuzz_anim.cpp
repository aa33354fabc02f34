// The animation-clip reader: a clip read from the input is sampled on every
// track at its keys, between them and outside the clip; every sampled number
// of a number track lies within the track's key values.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/json_text.h"
#include "engine/core/run.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace escape;

bool IsNumberTrack(const AnimTrack& t) { return t.property != AnimProperty::Sprite && t.property != AnimProperty::Active; }

void CheckSample(const AnimTrack& track, float t) {
    AnimKey key = SampleTrack(track, t);
    if (!IsNumberTrack(track) || track.keys.empty() || !std::isfinite(t)) return;
    for (int c = 0; c < track.components && c < 4; ++c) {
        float lo = track.keys[0].v[c], hi = lo;
        for (const auto& k : track.keys) {
            lo = std::min(lo, k.v[c]);
            hi = std::max(hi, k.v[c]);
        }
        // Linear between neighbouring keys: never outside their range (a little slack for rounding).
        const float slack = 1e-3f * std::max(1.0f, std::max(std::fabs(lo), std::fabs(hi)));
        if (std::isfinite(lo) && std::isfinite(hi) && std::isfinite(hi - lo))
            FUZZ_CHECK(key.v[c] >= lo - slack && key.v[c] <= hi + slack, "a sample outside the key values");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    nlohmann::json j;
    std::string error;
    if (!ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", j, error)) return 0;
    static RunContext run(fuzz::AssetRunOptions("anim"));  // sprite keys load from the shipped store
    AnimationClip clip;
    if (!ParseAnimationClip(j, &run.GetResources(), clip, error)) {
        FUZZ_CHECK(!error.empty(), "a refused clip without a reason");
        return 0;
    }
    for (size_t i = 1; i < clip.events.size(); ++i)
        FUZZ_CHECK(clip.events[i - 1].time <= clip.events[i].time, "events out of order");
    for (const auto& track : clip.tracks) {
        for (size_t i = 1; i < track.keys.size(); ++i)
            FUZZ_CHECK(track.keys[i - 1].time <= track.keys[i].time, "keys out of order");
        for (const auto& k : track.keys) {
            CheckSample(track, k.time);
            CheckSample(track, k.time + 0.01f);
        }
        CheckSample(track, -1.0f);
        CheckSample(track, clip.length + 1.0f);
    }
    return 0;
}
