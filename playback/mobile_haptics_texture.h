#pragma once

// Makes a material's texture felt while a finger travels over a surface. Callers report again
// and again (each frame, or at a sampling period) how far along the texture the finger is. When
// the finger enters a stretch of non-zero texture, or turns, the stretch ahead of it (up to the
// next zero sample in the direction of travel) goes to the vibrator as one waveform of 5 ms
// steps; when the finger, still going the same way, reaches a zero sample, the vibration is
// cancelled. One burst per stretch entered: its speed does not follow the finger's.
//
// What one call does, after choosing the material (a failed lookup keeps the earlier one):
//
//     direction vs the last call | in a stretch | sample under the finger | effect
//     ---------------------------+--------------+-------------------------+-------------------
//     turned (equal counts as    | -            | non-zero                | stretch ahead sent
//     forwards)                  |              | zero                    | nothing (no cancel)
//     same                       | yes          | non-zero                | nothing: it plays on
//     same                       | yes          | zero                    | Cancel
//     same                       | no           | non-zero                | stretch ahead sent
//     same                       | no           | zero                    | nothing
//
// "The sample under the finger" is globalPattern entry idx + 1, idx = round(distance / length *
// (L - 2)). Sending a stretch writes two information lines: its entry count, then the asset's
// name, a line break and each felt amplitude followed by a space. The direction and the
// last distance survive a change of material; nothing resets them but construction.

#include <cstdint>
#include <optional>
#include <vector>

#include "playback/a_mobile_haptics_reader.h"

namespace vornik::playback {

class MobileHapticsTexture : public AMobileHapticsReader {
  public:
    MobileHapticsTexture() = default;
    // The asset list to load at the creation step.
    explicit MobileHapticsTexture(std::vector<haptic_renderer::TextAssetRef> materialList)
        : AMobileHapticsReader(std::move(materialList)) {}
    // A copy keeps the asset list; its playing state starts fresh.
    MobileHapticsTexture(const MobileHapticsTexture& other) : AMobileHapticsReader(other) {}

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<MobileHapticsTexture>(*this);
    }

    // distance: in the unit of the material's textureLength. Distances outside 0..textureLength
    // are clamped to it (an edge of the surface); one that is not a number is ignored.
    void PlayTexture(std::int32_t index, float distance);
    // distance01: the position as a fraction of the texture's length, 0 at its start.
    void PlayTexture01(std::int32_t index, float distance01);

  protected:
    void MaterialReplaced(std::size_t index) override { FollowReplaced(_currentMaterial, index); }

  private:
    // Cuts the stretch from idx in direction d and sends it; see the table above.
    void SendStretch(const MaterialInfos& material, const std::vector<std::int32_t>& gp,
                     std::int64_t idx, std::int32_t d);

    std::vector<std::int32_t> _subPattern;   // amplitudes of the stretch sent last
    std::vector<std::int64_t> _timePattern;  // milliseconds per entry of _subPattern
    std::int32_t _dir = 1;                   // direction found by the latest call: +1 forwards
    std::int32_t _oldDirection = 1;          // direction in which the stretch state was set up
    float _oldValue = 0;                     // distance of the previous call
    bool _inSubPattern = false;              // a stretch was started this way and not yet left
    std::optional<HapticsMaterialTuple> _currentMaterial;
};

}  // namespace vornik::playback
