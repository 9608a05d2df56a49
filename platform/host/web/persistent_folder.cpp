#include "platform/host/web/persistent_folder.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <system_error>

// Copies the in-memory files to IndexedDB. One copy at a time: a write made while one runs is
// copied by another right after it, so the last write always reaches the storage.
// The JavaScript is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, vornik_sync_storage, (), {
    const state = Module.vornikStorageSync ||
                  (Module.vornikStorageSync = {running: false, again: false});
    if (state.running) {
        state.again = true;
        return;
    }
    const run = () => {
        state.running = true;
        state.again = false;
        FS.syncfs(false, (error) => {
            state.running = false;
            if (error) {
                console.warn('progress could not be saved in the browser: ' + error);
            }
            if (state.again) {
                run();
            }
        });
    };
    run();
});
// clang-format on

namespace vornik::web {

PersistentFolder::PersistentFolder(std::filesystem::path folder)
    : _folder(std::move(folder)), _seen(Look()) {}

std::map<std::string, PersistentFolder::Seen> PersistentFolder::Look() const {
    std::map<std::string, Seen> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(_folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        struct stat info {};
        if (::stat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            files[it->path().string()] = {static_cast<std::uintmax_t>(info.st_ino),
                                          static_cast<std::uintmax_t>(info.st_size),
                                          static_cast<std::int64_t>(info.st_mtime)};
        }
    }
    return files;
}

bool PersistentFolder::Poll() {
    std::map<std::string, Seen> now = Look();
    if (now == _seen) {
        return false;
    }
    _seen = std::move(now);
    vornik_sync_storage();
    return true;
}

}  // namespace vornik::web
