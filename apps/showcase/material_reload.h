#pragma once

// Live reload of haptic materials in the desktop preview: saving a file under the assets'
// haptics/ folder rebuilds, within half a second, every record built from it in every player that
// holds it (through the renderer, at the same index), so the next play feels the edit. An edit the
// renderer rejects is logged as an error with its reason, and the last good version keeps
// playing. Only the window runs it; headless runs and tests make one only when they ask.
//
// Files are watched with the operating system's notification (host::FolderWatcher); a change is
// taken once the file has been quiet for a moment, since editors write in more than one go.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/host/folder_watcher.h"

namespace vornik::showcase {

// A path, relative to the assets folder, that names a material a reload may write: a .json file
// directly in haptics/, given as "haptics/NAME.json", not hidden. Anything else (absolute,
// leaving the folder, another folder or extension) is not, whoever sends it.
bool IsReloadableMaterial(std::string_view path);

class MaterialReload {
  public:
    static constexpr double kQuietSeconds = 0.15;

    using Clock = std::function<double()>;  // seconds, any origin
    // Watches `folder` (normally AssetsFolder()/haptics) and polls once per frame after Update.
    MaterialReload(engine::Engine& engine, const std::filesystem::path& folder, Clock clock = {});
    // Watches nothing: the caller hands each changed file to Reload (the web page, which hears of
    // changes from its server).
    explicit MaterialReload(engine::Engine& engine);
    ~MaterialReload();
    MaterialReload(const MaterialReload&) = delete;
    MaterialReload& operator=(const MaterialReload&) = delete;

    bool Active() const { return _watcher.Active(); }

    // What the last reloads did, for the panel and the tests: "reloaded haptics/x.json in 2
    // players", "haptics/x.json: ... ; the last good version keeps playing".
    const std::vector<std::string>& Reports() const { return _reports; }

    // Takes the changes the watcher has seen and reloads those quiet long enough. The frame hook
    // calls it; tests may too.
    void Poll();
    // Reloads one file now, in every player that holds an asset read from it.
    void Reload(const std::filesystem::path& file);

  private:
    struct Pending {
        std::filesystem::path file;
        double seenAt;
    };

    engine::Engine& _engine;
    host::FolderWatcher _watcher;
    Clock _clock;
    engine::HookId _hook;
    std::vector<Pending> _pending;
    std::vector<std::string> _reports;
};

}  // namespace vornik::showcase
