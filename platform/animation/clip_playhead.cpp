/*
 * Moves a playhead over a clip and gathers the events it crosses. Advance turns a step into one or
 * more time intervals and Collect appends the events of an interval, so within a cycle an interval
 * must begin where the last one ended. The collected pointers refer into clip.events and hold only
 * while that vector is left unchanged.
 */
#include "platform/animation/clip_playhead.h"

#include <algorithm>
#include <cmath>

namespace vornik::animation {

namespace {

// Events with from < time <= to (from <= time when fromIncluded), in time order.
void Collect(const AnimationClip& clip, float from, bool fromIncluded, float to,
             std::vector<const AnimationEvent*>& passed) {
    const std::size_t first = passed.size();
    for (const AnimationEvent& event : clip.events) {
        const bool afterFrom = fromIncluded ? event.time >= from : event.time > from;
        if (afterFrom && event.time <= to) {
            passed.push_back(&event);
        }
    }
    // Only the newly added tail is sorted, so events of earlier cycles or calls keep their place;
    // the stable sort keeps clip order for equal times.
    std::stable_sort(
        passed.begin() + static_cast<std::ptrdiff_t>(first), passed.end(),
        [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
}

// A huge step over a short loop passes each event this many times at most.
constexpr int kMaxWrapsPerStep = 16;

}  // namespace

void ClipPlayhead::Advance(const AnimationClip& clip, float dt,
                           std::vector<const AnimationEvent*>& passed) {
    if (_finished) {
        return;
    }
    const float step = std::isfinite(dt) && dt > 0 ? dt : 0.0f;
    const bool first = !_started;
    _started = true;
    const float length = clip.length;

    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0)) {
        Collect(clip, 0, true, 0, passed);
        _finished = true;
        return;
    }
    _elapsed += step;
    float target = _time + step;
    if (!clip.loop) {
        target = std::min(target, length);
        Collect(clip, _time, first, target, passed);
        _time = target;
        _finished = _time >= length;
        return;
    }
    bool fromIncluded = first;
    int wraps = 0;
    // With length 1, time 0.8 and step 0.5, target 1.3 first collects (0.8, 1], then becomes 0.3,
    // and the call below the loop collects [0, 0.3].
    while (target >= length) {
        if (wraps < kMaxWrapsPerStep) {
            Collect(clip, _time, fromIncluded, length, passed);
        }
        ++wraps;
        target -= length;
        _time = 0;
        fromIncluded = true;
        if (wraps >= kMaxWrapsPerStep) {
            target = std::fmod(target, length);
        }
    }
    Collect(clip, _time, fromIncluded, target, passed);
    _time = target;
}

float ClipPlayhead::normalizedTime(const AnimationClip& clip) const {
    if (!(clip.length > 0)) {
        return _started ? 1.0f : 0.0f;
    }
    return _elapsed / clip.length;
}

}  // namespace vornik::animation
