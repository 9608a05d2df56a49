#pragma once

// The files of one folder that were written or moved in since the last look, from the operating
// system's file notification (inotify), so a live reload costs nothing while nothing changes and
// never polls the disk. Non-blocking: Changed() returns at once. Where notification is not
// available (another system, too many watches), Active() is false and Changed() finds nothing.

#include <filesystem>
#include <string>
#include <vector>

namespace vornik::host {

class FolderWatcher {
  public:
    explicit FolderWatcher(const std::filesystem::path& folder);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    bool Active() const { return _fd >= 0; }
    // Why it is not active; empty when it is.
    const std::string& Problem() const { return _problem; }
    const std::filesystem::path& Folder() const { return _folder; }

    // Files finished writing (closed after a write) or moved or created in the folder since the
    // last call, each once, in the order first seen. Editors that save through a temporary file
    // and a rename are seen by the rename.
    std::vector<std::filesystem::path> Changed();

  private:
    std::filesystem::path _folder;
    int _fd = -1;
    [[maybe_unused]] int _watch = -1;  // unused where there is no inotify (the web build)
    std::string _problem;
};

}  // namespace vornik::host
