#pragma once

// What the commands that run a player share: reading material files (their bytes go to the
// renderer untouched), checking that the renderer loads, waking a player inside a small engine,
// and writing single-precision numbers the shortest way that reads back the same.

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/brask_wrapper.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/log/log.h"

namespace vornik::tools {

// The word that stands for an absent entry in a list of material files.
inline constexpr std::string_view kAbsentMaterial = "none";

// Reads each file; `kAbsentMaterial` (when allowed) gives an absent entry. Throws
// haptic_renderer::TextAssetError naming the file that cannot be read.
inline std::vector<haptic_renderer::TextAssetRef> ReadMaterials(
    const std::vector<std::string>& files, bool allowAbsent) {
    std::vector<haptic_renderer::TextAssetRef> materials;
    for (const std::string& file : files) {
        if (allowAbsent && file == kAbsentMaterial) {
            materials.push_back(nullptr);
        } else {
            materials.push_back(haptic_renderer::LoadTextAsset(file));
        }
    }
    return materials;
}

// Why the renderer cannot be used, or nothing when it loads. The wrapper's own log line about it
// is kept out of the command's output; the reason is returned instead.
inline std::optional<std::string> RendererProblem() {
    const log::Capture swallowed;
    if (haptic_renderer::BraskWrapper::IsAvailable()) {
        return std::nullopt;
    }
    return "the haptic renderer is not available: " + haptic_renderer::BraskWrapper::LoadError();
}

// Reads the files for a player's list and checks that the renderer loads: the exit code when
// either fails (2: a file that cannot be read, 1: no renderer), the reason written to `err` after
// the command's name ("haptics play: ..."); nothing when the materials are ready to load.
inline std::optional<int> PrepareMaterials(std::string_view command,
                                           const std::vector<std::string>& files, bool allowAbsent,
                                           std::vector<haptic_renderer::TextAssetRef>& materials,
                                           std::ostream& err) {
    try {
        materials = ReadMaterials(files, allowAbsent);
    } catch (const haptic_renderer::TextAssetError& error) {
        err << command << ": " << error.what() << "\n";
        return 2;
    }
    if (const auto problem = RendererProblem()) {
        err << command << ": " << *problem << "\n";
        return 1;
    }
    return std::nullopt;
}

// "the renderer rejected the material: parse error at line 7, column 1 ...": the renderer's reason
// for the latest material it refused, as haptics sample prints it in the log line.
inline std::string RejectedText() {
    const std::string reason = haptic_renderer::BraskWrapper::GetLastError();
    return "the renderer rejected the material" + (reason.empty() ? std::string() : ": " + reason);
}

// How many materials of a player's list loaded: a rejected one ends the loading, so the file at
// this index (when there is one) is the one the renderer refused.
template <typename Player>
std::size_t LoadedCount(const Player& player, std::size_t listed) {
    typename Player::MaterialInfos infos;
    std::size_t loaded = 0;
    while (loaded < listed && player.GetMaterialInfos(static_cast<std::int32_t>(loaded), infos)) {
        ++loaded;
    }
    return loaded;
}

// A player on an object of its own with `materials` as its list, woken (so loaded) on return.
template <typename Player>
Player& WakePlayer(engine::Engine& engine, std::vector<haptic_renderer::TextAssetRef> materials,
                   std::string objectName = "Player") {
    Player* player = nullptr;
    {
        const engine::Engine::BuildScope scope(engine);
        player = &engine.CreateObject(std::move(objectName)).AddComponent<Player>();
        player->SetMaterials(std::move(materials));
    }
    return *player;
}

// The shortest text that reads back as the same float, without the locale: 0.03, 1e+30, nan.
inline std::string FloatText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The same number in JSON: widened from its shortest text, so 0.03f is written 0.03 and not as
// the double nearest the float. Not a number and the infinities, which JSON lacks, are null.
inline nlohmann::ordered_json FloatJson(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    const std::string text = FloatText(value);
    double widened = 0;
    std::from_chars(text.data(), text.data() + text.size(), widened);
    return widened;
}

// A finite number in the whole of `text`, read without the locale.
inline std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace vornik::tools
