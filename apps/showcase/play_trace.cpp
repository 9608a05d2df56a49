/*
 * Turns each play notice from the playback service into one "play" line of the trace. The
 * constructor subscribes, Write builds the line with the two path helpers, and the destructor
 * unsubscribes, so the engine and the trace must outlive the object.
 */
#include "apps/showcase/play_trace.h"

#include <filesystem>
#include <string>

#include "platform/engine/scene_object.h"
#include "platform/scene_data/assets_folder.h"
#include "playback/play_notices.h"

namespace vornik::showcase {

std::string ObjectPath(const engine::SceneObject& object) {
    std::string path = object.name;
    for (const engine::SceneObject* up = object.parent(); up != nullptr; up = up->parent()) {
        path = up->name + "/" + path;
    }
    return path;
}

std::string AssetPath(const std::string& read) {
    if (read.empty()) {
        return read;
    }
    std::error_code error;
    // With the assets in /a, /a/haptics/x.json becomes haptics/x.json, while /b/x.json gives
    // ../b/x.json, which lies outside, and is returned as read.
    const auto relative = std::filesystem::relative(read, scene_data::AssetsFolder(), error);
    if (error || relative.empty() || relative.native().starts_with("..")) {
        return read;
    }
    return relative.generic_string();
}

PlayTrace::PlayTrace(engine::Engine& engine, host::Trace& trace) : _engine(engine), _trace(trace) {
    _subscription = _engine.Service<playback::PlayNotices>().Played.Subscribe(
        [this](const playback::PlayNotice& notice) { Write(notice); });
}

PlayTrace::~PlayTrace() {
    // When the service is no longer found, there is no event left to unsubscribe from.
    if (auto* notices = _engine.FindService<playback::PlayNotices>()) {
        notices->Played.Unsubscribe(_subscription);
    }
}

void PlayTrace::Write(const playback::PlayNotice& notice) {
    nlohmann::ordered_json details;
    details["kind"] = playback::PlayKindName(notice.kind);
    details["player"] = ObjectPath(notice.player.object());
    details["index"] = notice.index;
    // Without a material the line has neither "material" nor "file".
    if (notice.material.material) {
        details["material"] = notice.material.material->name;
        details["file"] = AssetPath(notice.material.material->path);
    }
    _trace.Write("play", details);
}

}  // namespace vornik::showcase
