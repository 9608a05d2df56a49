#pragma once

// The base of the three haptics players. A player carries an ordered list of haptic material
// assets; at its creation step it registers each with the renderer and samples the material's
// vibration and texture curves every PATTERN_STEP into integer arrays the vibrator plays as they
// are, one 5 ms step per sample. From then on materials are played by their index in the list
// without touching the renderer (the stiffness player excepted).
//
// Loading, for each entry of the list in order:
//
//     entry                     | effect
//     --------------------------+-------------------------------------------------------------
//     absent                    | warning "Null material" (context: the player); skipped, so
//                               | every later record sits one position earlier than its asset
//     rejected by the renderer  | std::invalid_argument "Corrupted material" leaves the
//                               | creation step (the engine logs it) and ends the loading
//     no renderer library       | skipped without a word: the wrapper logs the library's
//                               | absence once, for every player
//     accepted                  | its record is appended to _loadedMaterials
//
// Sampling reads the renderer at 0, 0, 0.005, ..., (N - 1) * 0.005: pair k of an array holds
// the curve at max(k - 1, 0) steps, and the value at the curve's full length is never read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/haptic_renderer/text_asset.h"

namespace vornik::playback {

class AMobileHapticsReader : public engine::Component {
  public:
    // Sampling step of both curves: seconds on the vibration curve, texture units on the texture
    // curve. Each sample plays as one 5 ms vibrator step.
    static constexpr float PATTERN_STEP = 0.005f;
    static constexpr std::string_view ERROR_NullMaterial = "Null material";
    static constexpr std::string_view ERROR_CorruptedMaterial = "Corrupted material";
    // A length the renderer reports outside 0..VALUE_MaximumLength (or not a number) cannot size
    // an array: it is taken as 0 and this warning names the curve, the value and the material.
    // An hour of 5 ms steps; our renderer's curves are at most a minute long.
    static constexpr float VALUE_MaximumLength = 3600.0f;
    static constexpr std::string_view WARNING_BadLength = "Length out of range, taken as 0: ";

    // One loaded material. A value record whose three arrays are shared by every copy: a change
    // to an element (the bridge clamps amplitudes in place) shows through every copy and through
    // the player's own list. Absent arrays are null.
    struct MaterialInfos {
        std::int32_t id = 0;                     // the renderer's id, from AddHM
        haptic_renderer::TextAssetRef material;  // the asset the record was built from
        float vibrationLength = 0;               // seconds
        float textureLength = 0;                 // in the texture player's distance unit
        // Vibration amplitudes 0..255 (not clamped), two equal entries per sample.
        std::shared_ptr<std::vector<std::int32_t>> pattern;
        // Milliseconds per entry of pattern: 0 at even positions, 5 at odd ones.
        std::shared_ptr<std::vector<std::int64_t>> timePattern;
        // Texture amplitudes 0..255, two equal entries per sample; no duration array of its own.
        std::shared_ptr<std::vector<std::int32_t>> globalPattern;
    };

    // A material index as a caller asked for it, with its record.
    struct HapticsMaterialTuple {
        std::int32_t index = 0;
        MaterialInfos materialInfos;
    };

    // The asset list, set before the creation step (tests, tools, scene data). A later change
    // reloads nothing; it only changes how many assets the lookups count.
    void SetMaterials(std::vector<haptic_renderer::TextAssetRef> materialList) {
        materials = std::move(materialList);
    }
    const std::vector<haptic_renderer::TextAssetRef>& Materials() const { return materials; }

    // The record of the material at `index` of the asset list. False, with the empty record,
    // when the index is outside the list or names no loaded record (before the creation step,
    // after an absent entry, past a corrupted one). Copies share the arrays.
    bool GetMaterialInfos(std::int32_t index, MaterialInfos& materialInfos) const;
    // The position in the loaded records of `material` (compared by identity; the last one when
    // it was loaded twice). False and -1 when it is absent or was not loaded.
    bool GetIndexFromTextAsset(const haptic_renderer::TextAssetRef& material,
                               std::int32_t& index) const;
    // Stops whatever the vibrator plays.
    void CancelHaptic();

    // Live reload (the desktop preview, when a material file changes): every record built from
    // `old` is rebuilt from `fresh` through the renderer at the same index, the asset list then
    // names `fresh`, and a texture or stiffness player's current material follows. Returns how
    // many records were rebuilt, 0 when the player does not hold `old`. Throws
    // std::invalid_argument "Corrupted material" when the renderer rejects `fresh`; nothing has
    // changed then, so the last good version keeps playing.
    int ReplaceMaterial(const haptic_renderer::TextAssetRef& old,
                        const haptic_renderer::TextAssetRef& fresh);

    // Scene data: the asset list, and CancelHaptic for controls to bind. The players add theirs
    // (see playback_components.h).
    template <class D>
    static void Describe(D& d) {
        d.Field("materials", &AMobileHapticsReader::materials)
            .Operation("CancelHaptic", &AMobileHapticsReader::CancelHaptic);
    }

  protected:
    // Only the players are made; the reader alone plays nothing.
    AMobileHapticsReader() = default;
    explicit AMobileHapticsReader(std::vector<haptic_renderer::TextAssetRef> materialList)
        : materials(std::move(materialList)) {}
    // A copy (Instantiate) keeps the asset list only: it loads its own records when it wakes.
    AMobileHapticsReader(const AMobileHapticsReader& other)
        : engine::Component(other), materials(other.materials) {}

    // Loads every entry of the list, first to last.
    void Awake() override;
    // Registers one asset with the renderer and appends its record. False for an absent asset;
    // throws std::invalid_argument "Corrupted material" when the renderer rejects it.
    bool AddMaterial(const haptic_renderer::TextAssetRef& hapticsMaterial);

    // The texture and stiffness players' choice of material for a call: `current` stays when it
    // holds `index`; otherwise it becomes (index, record) when the lookup succeeds and is left
    // as it was when it fails, so an earlier material goes on being used. True when a material
    // is selected.
    bool SelectMaterial(std::optional<HapticsMaterialTuple>& current, std::int32_t index) const;
    // After ReplaceMaterial: `current` takes the rebuilt record when it holds that index.
    void FollowReplaced(std::optional<HapticsMaterialTuple>& current, std::size_t index) const;
    // Called by ReplaceMaterial for each rebuilt record's index.
    virtual void MaterialReplaced(std::size_t /*index*/) {}

    std::vector<MaterialInfos> _loadedMaterials;

  private:
    // Fills in the lengths and the three arrays of a record whose id and material are set.
    MaterialInfos ExtractHapticsMaterialBuffer(std::int32_t id, MaterialInfos hmInfos) const;
    // A length as the renderer reported it, or 0 (with a warning) when it cannot size an array.
    float CheckedLength(float length, std::string_view curve,
                        const haptic_renderer::TextAssetRef& material) const;

    std::vector<haptic_renderer::TextAssetRef> materials;
};

}  // namespace vornik::playback
