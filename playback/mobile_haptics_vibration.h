#pragma once

// Plays a material's vibration once, start to end, as one waveform on the vibrator. Behind every
// vibration button of the demos and the runner's event feedback. Keeps no state between plays:
// a new play replaces whatever the vibrator was playing; nothing is queued or cancelled first.

#include <cstdint>

#include "playback/a_mobile_haptics_reader.h"

namespace vornik::playback {

class MobileHapticsVibration : public AMobileHapticsReader {
  public:
    MobileHapticsVibration() = default;
    // The asset list to load at the creation step.
    explicit MobileHapticsVibration(std::vector<haptic_renderer::TextAssetRef> materialList)
        : AMobileHapticsReader(std::move(materialList)) {}
    MobileHapticsVibration(const MobileHapticsVibration&) = default;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<MobileHapticsVibration>(*this);
    }

    // Hands the record's timePattern and pattern to the bridge (repeat -1, no cancel); does
    // nothing, silently, when the index names no loaded material. The arrays built at loading
    // are passed as they are: a play allocates nothing and never calls the renderer. The bridge
    // clamps the amplitudes to 1..255 in place, so the record shows the clamped values afterwards.
    // The vibration lasts 5 ms per sample; a caller that must know when it ends reads the
    // record's vibrationLength.
    virtual void PlayVibration(std::int32_t index);

    template <class D>
    static void Describe(D& d) {
        AMobileHapticsReader::Describe(d);
        d.Operation("PlayVibration", &MobileHapticsVibration::PlayVibration);
    }
};

}  // namespace vornik::playback
