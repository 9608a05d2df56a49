/*
 * Loads haptic materials through the renderer and turns their curves into integer arrays. Awake
 * passes each listed asset to AddMaterial, which registers it, has both curves sampled and appends
 * the record; lookups then read only those records. ReplaceMaterial repeats the registering and
 * sampling for a changed asset and overwrites its records in place, so indices stay valid. The
 * asset list and the loaded records are separate and can differ in length, which is why lookups
 * check both.
 */
#include "playback/a_mobile_haptics_reader.h"

#include <cmath>
#include <cstddef>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/haptic_renderer/brask_wrapper.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/round_to_even.h"

namespace vornik::playback {
namespace {

using haptic_renderer::BraskWrapper;
using haptic_renderer::TextAssetRef;
using Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// Number of samples after the first one: round(length / PATTERN_STEP), the quotient in single
// precision. The length has been checked, so the result is small and not negative.
std::size_t StepCount(float length) {
    // A length of 0.012 gives about 2.4 and so 2 steps; 1.0 gives 200.
    const float quotient = length / AMobileHapticsReader::PATTERN_STEP;
    return static_cast<std::size_t>(RoundToEven(quotient));
}

// The renderer position read for the pair at even array position i: (i - 1) / 2 steps with
// truncating division, which is max(i / 2 - 1, 0).
float SamplePosition(std::size_t i) {
    const std::size_t pair = i / 2;
    // The test keeps the unsigned subtraction from wrapping at pair 0. Positions 0 and 2 both read
    // the curve at 0, position 4 reads 0.005 and position 6 reads 0.01.
    const std::size_t sample = pair == 0 ? 0 : pair - 1;
    const float steps = static_cast<float>(sample);
    return steps * AMobileHapticsReader::PATTERN_STEP;
}

std::int32_t ToAmplitude(float normalised) {
    // 1.0 becomes 255; nothing is clamped here, so 1.2 becomes 306.
    const float scaled = normalised * 255.0f;
    return RoundToInt32(scaled);
}

}  // namespace

void AMobileHapticsReader::Awake() {
    // A rejected material throws out of here, which ends the loop; the engine reports it.
    for (const TextAssetRef& material : materials) {
        // The result is ignored, so an absent asset does not stop the ones after it.
        AddMaterial(material);
    }
}

bool AMobileHapticsReader::AddMaterial(const TextAssetRef& hapticsMaterial) {
    if (!hapticsMaterial) {
        log::Warning(ERROR_NullMaterial, Context());
        return false;
    }
    const std::int32_t id = BraskWrapper::AddHM(hapticsMaterial);
    if (id == -1 && !BraskWrapper::IsAvailable()) {
        // No renderer library: the wrapper has said so once, and no material is at fault.
        return false;
    }
    if (id == -1) {
        // The renderer knows what is wrong (an unknown key, a line and column); the error itself
        // stays the one callers know.
        const std::string reason = BraskWrapper::GetLastError();
        log::Error(std::string(ERROR_CorruptedMaterial) + ": " + hapticsMaterial->name +
                       (reason.empty() ? std::string() : ": " + reason),
                   Context());
        // Thrown before anything is appended, so the records loaded earlier remain.
        throw std::invalid_argument(std::string(ERROR_CorruptedMaterial));
    }
    MaterialInfos infos;
    infos.id = id;
    infos.material = hapticsMaterial;
    _loadedMaterials.push_back(ExtractHapticsMaterialBuffer(id, std::move(infos)));
    return true;
}

float AMobileHapticsReader::CheckedLength(float length, std::string_view curve,
                                          const TextAssetRef& material) const {
    // Written as an accepting test because comparisons with NaN are false: NaN falls through to
    // the warning, as negative and infinite lengths do.
    if (length >= 0.0f && length <= VALUE_MaximumLength) {
        return length;
    }
    std::ostringstream text;
    // The classic locale keeps the number's format independent of the global locale.
    text.imbue(std::locale::classic());
    text << WARNING_BadLength << curve << " length " << length << " of "
         << (material ? material->name : std::string());
    log::Warning(text.str(), Context());
    return 0.0f;
}

AMobileHapticsReader::MaterialInfos AMobileHapticsReader::ExtractHapticsMaterialBuffer(
    std::int32_t id, MaterialInfos hmInfos) const {
    // Both lengths are checked before use, since they decide the array sizes below.
    hmInfos.vibrationLength =
        CheckedLength(BraskWrapper::GetVibrationLength(id), "vibration", hmInfos.material);
    hmInfos.textureLength =
        CheckedLength(BraskWrapper::GetTextureLength(id), "texture", hmInfos.material);

    // One sample more than there are steps, two entries each: length 0.01 gives 2 steps and 6
    // entries, and length 0 still gives 2. The size is always even, so i + 1 stays in range.
    const std::size_t vibrationSize = 2 * StepCount(hmInfos.vibrationLength) + 2;
    auto pattern = std::make_shared<std::vector<std::int32_t>>(vibrationSize);
    auto timePattern = std::make_shared<std::vector<std::int64_t>>(vibrationSize);
    // Each pair reaches its amplitude in 0 ms and holds it for 5 ms, so 6 entries last 15 ms.
    for (std::size_t i = 0; i < vibrationSize; i += 2) {
        const std::int32_t amplitude =
            ToAmplitude(BraskWrapper::GetVibrationAmp(id, SamplePosition(i)));
        (*pattern)[i] = amplitude;
        (*pattern)[i + 1] = amplitude;
        (*timePattern)[i] = 0;
        (*timePattern)[i + 1] = 5;
    }

    const std::size_t textureSize = 2 * StepCount(hmInfos.textureLength) + 2;
    auto globalPattern = std::make_shared<std::vector<std::int32_t>>(textureSize);
    for (std::size_t i = 0; i < textureSize; i += 2) {
        const std::int32_t amplitude =
            ToAmplitude(BraskWrapper::GetTextureAmp(id, SamplePosition(i)));
        (*globalPattern)[i] = amplitude;
        (*globalPattern)[i + 1] = amplitude;
    }

    hmInfos.pattern = std::move(pattern);
    hmInfos.timePattern = std::move(timePattern);
    hmInfos.globalPattern = std::move(globalPattern);
    return hmInfos;
}

bool AMobileHapticsReader::GetMaterialInfos(std::int32_t index,
                                            MaterialInfos& materialInfos) const {
    // Cleared first, so a failed lookup does not leave the caller's earlier record in place.
    materialInfos = MaterialInfos{};
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) {
        return false;
    }
    // Skipped assets make the records fewer than the list. With assets A, null, C there are two
    // records: index 1 returns C's, and index 2 passes the first check but stops here.
    if (static_cast<std::size_t>(index) >= _loadedMaterials.size()) {
        return false;
    }
    materialInfos = _loadedMaterials[static_cast<std::size_t>(index)];
    return true;
}

bool AMobileHapticsReader::GetIndexFromTextAsset(const TextAssetRef& material,
                                                 std::int32_t& index) const {
    index = -1;
    bool found = false;
    if (!material) {
        return found;
    }
    // No early exit: when an asset was loaded twice the last position wins.
    for (std::size_t i = 0; i < _loadedMaterials.size(); ++i) {
        if (_loadedMaterials[i].material.get() == material.get()) {
            index = static_cast<std::int32_t>(i);
            found = true;
        }
    }
    return found;
}

void AMobileHapticsReader::CancelHaptic() {
    GenericAndroidHapticAbstraction::Cancel();
}

bool AMobileHapticsReader::SelectMaterial(std::optional<HapticsMaterialTuple>& current,
                                          std::int32_t index) const {
    // A held index is not looked up again, so a record rebuilt later reaches current only through
    // FollowReplaced.
    if (current && current->index == index) {
        return true;
    }
    MaterialInfos found;
    if (GetMaterialInfos(index, found)) {
        current = HapticsMaterialTuple{index, std::move(found)};
    }
    // True also after a failed lookup if an earlier material is still held; false only when
    // nothing was ever selected.
    return current.has_value();
}

int AMobileHapticsReader::ReplaceMaterial(const TextAssetRef& old, const TextAssetRef& fresh) {
    if (!old || !fresh) {
        return 0;
    }
    // Positions are collected first, so a player without the old asset returns before the new one
    // is registered with the renderer.
    std::vector<std::size_t> held;
    for (std::size_t i = 0; i < _loadedMaterials.size(); ++i) {
        if (_loadedMaterials[i].material.get() == old.get()) {
            held.push_back(i);
        }
    }
    if (held.empty()) {
        return 0;
    }
    const std::int32_t id = BraskWrapper::AddHM(fresh);
    if (id == -1) {
        throw std::invalid_argument(std::string(ERROR_CorruptedMaterial));
    }
    MaterialInfos infos;
    infos.id = id;
    infos.material = fresh;
    // Built once, before the list or any record is touched; the held positions then share its
    // arrays.
    const MaterialInfos rebuilt = ExtractHapticsMaterialBuffer(id, std::move(infos));
    for (TextAssetRef& entry : materials) {
        if (entry.get() == old.get()) {
            entry = fresh;
        }
    }
    for (const std::size_t i : held) {
        // Stored before the notification, so an override that reads this index gets the new
        // record. An asset held at 0 and 2 is reported for 0, then 2, and the call returns 2.
        _loadedMaterials[i] = rebuilt;
        MaterialReplaced(i);
    }
    return static_cast<int>(held.size());
}

void AMobileHapticsReader::FollowReplaced(std::optional<HapticsMaterialTuple>& current,
                                          std::size_t index) const {
    // The sign is tested before the cast, which would turn a negative index into a huge one. The
    // index itself stays; only the record is exchanged.
    if (current && current->index >= 0 && static_cast<std::size_t>(current->index) == index &&
        index < _loadedMaterials.size()) {
        current->materialInfos = _loadedMaterials[index];
    }
}

}  // namespace vornik::playback
