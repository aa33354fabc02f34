/*
 * Runs a coroutine that moves the object from point to point, one step per frame. Play() starts
 * it; Stop(), Pause() and Continue() only set flags, which the loop reads between steps. Within a
 * run, index names the lower point of the current segment and p is the progress along it from 0 to
 * 1.
 */
#include "game/effects/point_tween.h"

#include <algorithm>

#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"

namespace escape {

void PointTween::OnEnable() {
    if (isAutoPlay) Play();
}

void PointTween::OnDisable() { StopAllRoutines(); }

void PointTween::Play() {
    // A run already under way stops at its next step, unless the new run
    // starts at once and clears the flag first.
    isStop = true;
    Owner()->SetActive(true);
    // A list with no path to follow still leaves the object active; only the run is skipped.
    if (pointList.size() < 2) return;
    if (pointList.size() == 2 && pointList[0] == pointList[1]) return;
    StartRoutine(PlayAnimation(1, pointDelayTime, time, space, 0, 0), "PlayAnimation");
}

// Also runs when a stop is noticed, so a stopped object jumps back to its first point.
void PointTween::Init(int type) {
    (void)type;
    if (!pointList.empty()) Place(pointList[0], space);
    isPause = false;
    isStop = false;
}

void PointTween::Clear() {
    pointEndAction = nullptr;
    pointList.clear();
    isLoop = false;
    disType = DisappearType::Destroy;
    pointDelayTime = 0;
    time = 1;
    isAutoPlay = false;
    isDisappear = false;
    isPause = false;
    isStop = false;
}

void PointTween::Place(Vec3 p, int runSpace) {
    if (runSpace == 1) GetTransform()->SetLocalPosition(p);
    else GetTransform()->SetPosition(p);
}

Routine PointTween::PlayAnimation(int type, float delayTime, float runTime, int runSpace, int startIndex,
                                  float progress) {
    if (delayTime != 0) co_await WaitRealSeconds(delayTime);
    Init(type);
    isPlaying = true;
    bool forward = true;
    // Each segment gets an equal share of the frames whatever its length: 3 points and runTime 1
    // give 0.04 a frame, so 25 frames a segment and 50 for the pass.
    const float step = static_cast<float>(pointList.size() - 1) * 0.01f / runTime * 2;
    float p = progress;
    int index = startIndex;
    for (;;) {
        if (forward ? p >= 1 : p <= 0) co_return;
        if (isStop) {
            Init(type);
            co_return;
        }
        co_await EndOfFrame{};
        // Polls instead of stepping while paused; going back to the top lets Stop() end a paused
        // run too.
        if (isPause) {
            co_await WaitRealSeconds(0.1);
            continue;
        }
        const int n = static_cast<int>(pointList.size());
        // The list may have been cleared or shortened under the run.
        if (index < 0 || index + 1 >= n) {
            isPlaying = false;
            co_return;
        }
        p = forward ? std::min(p + step, 1.0f) : std::max(p - step, 0.0f);
        Place(Lerp(pointList[static_cast<size_t>(index)], pointList[static_cast<size_t>(index) + 1], p), runSpace);
        if (forward ? p >= 1 : p <= 0) {
            p = forward ? 0.0f : 1.0f;
            // With 4 points the last forward segment is index 2, where 2 + 2 < 4 fails.
            if (forward ? index + 2 < n : index > 0) {
                index += forward ? 1 : -1;
            } else if (isLoop) {
                // Ping-pong goes back over the segment just finished, from its other end; a plain
                // loop jumps from the last point to the first.
                if (isPingPong) {
                    if (forward) {
                        index = n - 2;
                        p = 1;
                    } else {
                        index = 0;
                        p = 0;
                    }
                    forward = !forward;
                } else {
                    index = 0;
                }
            } else {
                isPlaying = false;
                // The end of the range in the running direction, so that the
                // check above ends a backward run too.
                p = forward ? 1.0f : 0.0f;
                // The callback runs before the object is disabled or destroyed, so it still finds
                // it in place.
                if (pointEndAction) pointEndAction();
                if (isDisappear) {
                    if (disType == DisappearType::Disable) Owner()->SetActive(false);
                    else RunContext::Current().Objects().Destroy(Owner());
                }
            }
        }
    }
}

}  // namespace escape
