/*
 * Plays one clip on its object: Play sets the playhead to the start, and each Step advances it,
 * poses the object and then dispatches the events it passed. Enabling adds the component to the
 * animation system and disabling removes it, leaving the playhead untouched.
 */
#include "platform/animation/animation.h"

#include "platform/animation/animation_events.h"
#include "platform/animation/animation_system.h"
#include "platform/engine/engine.h"

namespace vornik::animation {

bool Animation::Play() {
    if (clip == nullptr) {
        return false;
    }
    // Playback uses this copy, so assigning another clip midway takes effect at the next Play.
    _playingClip = clip;
    _playhead.Restart();
    _playing = true;
    return true;
}

void Animation::Stop() {
    _playing = false;
    _playingClip.reset();
}

void Animation::Step(float dt) {
    if (!_playing || _playingClip == nullptr) {
        return;
    }
    const std::shared_ptr<const AnimationClip> playing = _playingClip;  // kept while events run
    _passed.clear();
    _playhead.Advance(*playing, dt, _passed);
    playing->Sample(object(), _playhead.time());
    // Cleared before the events run, so a handler that calls Play again is not overruled.
    if (_playhead.finished()) {
        _playing = false;
    }
    // A handler may step this component again and refill _passed, so the loop walks its own copy.
    const std::vector<const AnimationEvent*> passed = _passed;
    AnimationEvents& events = engine().Service<AnimationEvents>();
    for (const AnimationEvent* event : passed) {
        // A handler may disable or destroy this component; the remaining events are then dropped.
        if (IsDestroying() || !isActiveAndEnabled()) {
            break;
        }
        events.Dispatch(*this, *playing, *event);
    }
}

void Animation::OnEnable() {
    engine().Service<AnimationSystem>().Add(*this);
    // Only the first enable starts the clip; later ones resume where it paused.
    if (playAutomatically && !_autoPlayed) {
        _autoPlayed = true;
        Play();
    }
}

void Animation::OnDisable() {
    if (AnimationSystem* system = engine().FindService<AnimationSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace vornik::animation
