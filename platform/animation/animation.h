#pragma once

// Simple clip playback: plays one clip, its default, from the start when asked (and at its
// first enable when playAutomatically is set). It is playing until a clip that does not loop
// has run its whole length; a looping clip plays until Stop. Stepped after every Update by the
// animation system like the animator; disabling it pauses the clip where it is.

#include <memory>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_playhead.h"
#include "platform/engine/component.h"
#include "platform/scene_data/described.h"

namespace vornik::animation {

class Animation : public scene_data::Described<Animation> {
  public:
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = false;

    // Starts the default clip from its beginning; false (and nothing plays) without a clip.
    bool Play();
    void Stop();
    bool isPlaying() const { return _playing; }

    void Step(float dt);

    std::string TypeName() const override { return "Animation"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("clip", &Animation::clip)
            .Field("playAutomatically", &Animation::playAutomatically)
            .Operation("Play", &Animation::Play)
            .Operation("Stop", &Animation::Stop);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<const AnimationClip> _playingClip;
    ClipPlayhead _playhead;
    bool _playing = false;
    bool _autoPlayed = false;
    std::vector<const AnimationEvent*> _passed;
};

}  // namespace vornik::animation
