#pragma once

// The player for a material's stiffness: the resistance felt when pressing into a surface, as a
// function of the pressing distance. Its callers call it every frame with a material index and
// the current depth; every call asks the renderer for the stiffness amplitude there (the record
// lookup is cached, the renderer query is not).
//
// By default the amplitude goes no further: nothing reaches the vibrator. With
// renderThroughVibrator on, it is felt as a short burst at that amplitude, sent again only when
// the amplitude has moved by a noticeable step (or the press was let go and is pressed again
// after the burst played out) and never twice within one 5 ms step of game time (see
// docs/stiffness-rendering.md).

#include <array>
#include <cstdint>
#include <optional>

#include "playback/a_mobile_haptics_reader.h"

namespace vornik::playback {

class MobileHapticsStiffness : public AMobileHapticsReader {
  public:
    // The burst: this many 5 ms steps at the amplitude, in the players' pair layout.
    static constexpr std::size_t VALUE_BurstSteps = 6;
    // A change of this much (out of 255) or more is felt; smaller ones are not re-sent.
    static constexpr std::int32_t VALUE_NoticeableStep = 16;

    MobileHapticsStiffness() = default;
    // The asset list to load at the creation step.
    explicit MobileHapticsStiffness(std::vector<haptic_renderer::TextAssetRef> materialList)
        : AMobileHapticsReader(std::move(materialList)) {}
    // A copy keeps the asset list and the switch; its material and burst state start fresh.
    MobileHapticsStiffness(const MobileHapticsStiffness& other)
        : AMobileHapticsReader(other), renderThroughVibrator(other.renderThroughVibrator) {}

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<MobileHapticsStiffness>(*this);
    }

    // distance: the pressing depth, in the unit of the material's stiffness curve.
    void PlayStiffness(std::int32_t index, float distance);

    template <class D>
    static void Describe(D& d) {
        AMobileHapticsReader::Describe(d);
        d.Field("renderThroughVibrator", &MobileHapticsStiffness::renderThroughVibrator);
    }

    bool RenderThroughVibrator() const { return renderThroughVibrator; }
    void SetRenderThroughVibrator(bool on) { renderThroughVibrator = on; }

  protected:
    void MaterialReplaced(std::size_t index) override { FollowReplaced(_currentMaterial, index); }

  private:
    void Render(float amplitude);

    std::optional<HapticsMaterialTuple> _currentMaterial;

    // Scene field: feel the amplitude through the vibrator. Off by default.
    bool renderThroughVibrator = false;
    // What was last sent (0 after a cancel, or before anything) and when, in game seconds.
    std::int32_t _renderedAmplitude = 0;
    std::optional<float> _renderedAt;
    // The engine frame of the latest call: a gap means the press was let go.
    std::optional<std::uint64_t> _calledInFrame;
    // Filled in place for each burst, so a burst allocates nothing of its own.
    std::array<std::int64_t, 2 * VALUE_BurstSteps> _burstTimings{};
    std::array<std::int32_t, 2 * VALUE_BurstSteps> _burstAmplitudes{};
};

}  // namespace vornik::playback
