#pragma once

// Where a clip is being played, and which of its events the last step passed. Shared by the
// animator's states and by simple clip playback.
//
//     step                  | events that fire
//     ----------------------+-----------------------------------------------------------------
//     first after (re)start | those at 0 up to the new time, both ends included
//     later                 | those after the old time, up to the new time included
//     a loop wraps          | those up to the clip's end, then those from 0 of the new cycle
//
// A clip that does not loop stops at its length (its events there fire on arrival) and is then
// finished. A clip of length 0 or less is finished by its first step; it never loops.

#include <vector>

#include "platform/animation/animation_clip.h"

namespace vornik::animation {

class ClipPlayhead {
  public:
    void Restart() { *this = ClipPlayhead{}; }

    // Moves by dt seconds (negative counts as 0) and appends the events passed, in time order.
    void Advance(const AnimationClip& clip, float dt, std::vector<const AnimationEvent*>& passed);

    // Seconds into the current cycle.
    float time() const { return _time; }
    // Seconds since the start, loops included, over the clip's length; 1 once a non-looping
    // clip has finished, also when it has no length.
    float normalizedTime(const AnimationClip& clip) const;
    bool finished() const { return _finished; }

  private:
    float _time = 0;
    float _elapsed = 0;
    bool _started = false;
    bool _finished = false;
};

}  // namespace vornik::animation
