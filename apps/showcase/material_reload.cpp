#include "apps/showcase/material_reload.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/haptic_renderer/brask_wrapper.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/log/log.h"
#include "platform/scene_data/asset_cache.h"
#include "playback/a_mobile_haptics_reader.h"

namespace vornik::showcase {
namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SameFile(const std::string& read, const std::filesystem::path& file) {
    if (read.empty()) {
        return false;
    }
    // The same path first: what now stands there may be no file at all (a FIFO, a link to a
    // device), which equivalent() refuses to compare, and the reload must say so.
    if (std::filesystem::path(read).lexically_normal() == file.lexically_normal()) {
        return true;
    }
    std::error_code error;
    return std::filesystem::equivalent(read, file, error) && !error;
}

}  // namespace

bool IsReloadableMaterial(std::string_view path) {
    // Its folder exactly "haptics": "..", ".", an absolute path or a subfolder names another.
    const std::filesystem::path given(path);
    const std::string stem = given.stem().string();
    return given.parent_path() == "haptics" && given.extension() == ".json" && !stem.empty() &&
           stem.front() != '.';
}

MaterialReload::MaterialReload(engine::Engine& engine, const std::filesystem::path& folder,
                               Clock clock)
    : _engine(engine), _watcher(folder), _clock(clock ? std::move(clock) : Clock(SteadySeconds)) {
    if (folder.empty()) {
        return;
    }
    if (!_watcher.Active()) {
        log::Warning("live reload of materials is off: " + _watcher.Problem());
        return;
    }
    _hook = _engine.AddHook(engine::Hook::AfterUpdate, "material reload",
                            [this](engine::Engine&) { Poll(); });
}

MaterialReload::MaterialReload(engine::Engine& engine) : MaterialReload(engine, {}) {}

MaterialReload::~MaterialReload() {
    if (_hook) {
        _engine.RemoveHook(_hook);
    }
}

void MaterialReload::Poll() {
    const double now = _clock();
    for (const std::filesystem::path& file : _watcher.Changed()) {
        if (file.extension() != ".json") {
            continue;  // an editor's swap or backup file
        }
        const auto known = std::find_if(_pending.begin(), _pending.end(),
                                        [&](const Pending& p) { return p.file == file; });
        if (known != _pending.end()) {
            // Another write restarts the wait: changes seen at 1.00 s and 1.10 s are reloaded by
            // the first poll from about 1.25 s on.
            known->seenAt = now;
        } else {
            _pending.push_back({file, now});
        }
    }
    std::vector<std::filesystem::path> due;
    // Due files leave _pending before they are reloaded, so one that fails is not tried again
    // until it changes.
    std::erase_if(_pending, [&](const Pending& p) {
        if (now - p.seenAt < kQuietSeconds) {
            return false;
        }
        due.push_back(p.file);
        return true;
    });
    for (const std::filesystem::path& file : due) {
        Reload(file);
    }
}

void MaterialReload::Reload(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // The players holding an asset read from this file, and that asset.
    std::vector<std::pair<playback::AMobileHapticsReader*, haptic_renderer::TextAssetRef>> holders;
    for (auto* player : _engine.FindObjectsOfType<playback::AMobileHapticsReader>(true)) {
        for (const haptic_renderer::TextAssetRef& asset : player->Materials()) {
            if (asset && SameFile(asset->path, file)) {
                holders.emplace_back(player, asset);
                break;
            }
        }
    }
    if (holders.empty()) {
        return;  // a file no player holds: nothing to rebuild
    }
    haptic_renderer::TextAssetRef fresh;
    try {
        fresh = haptic_renderer::LoadTextAsset(file);
    } catch (const haptic_renderer::TextAssetError& error) {
        _reports.push_back(std::string(error.what()) + "; the last good version keeps playing");
        log::Error(_reports.back());
        return;
    }
    int players = 0;
    for (auto& [player, old] : holders) {
        try {
            if (player->ReplaceMaterial(old, fresh) > 0) {
                ++players;
                scene_data::Assets(_engine).Replace(old.get(), fresh);
            }
        } catch (const std::invalid_argument& error) {
            // The renderer's reason (a field and its value, a line and column), as the tools
            // give it.
            const std::string reason = haptic_renderer::BraskWrapper::GetLastError();
            _reports.push_back(name + ": " + error.what() +
                               (reason.empty() ? std::string() : ": " + reason) +
                               "; the last good version keeps playing");
            log::Error(_reports.back(), player->Context());
            return;  // the same bytes would be rejected for every other player too
        }
    }
    _reports.push_back("reloaded " + name + " in " + std::to_string(players) +
                       (players == 1 ? " player" : " players"));
    log::Info(_reports.back());
}

}  // namespace vornik::showcase
