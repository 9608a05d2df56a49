#pragma once

// The folder the user's data lives in (the key-value store, analytics) kept in the browser's
// storage: the page mounts IndexedDB there through Emscripten's file system before the program
// starts, and each write is copied back to IndexedDB by the next Poll, so crystals and levels
// survive a reload. Writes replace files (a new file renamed over the old), so a file that is
// new, changed or gone since the last look is a write.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace vornik::web {

class PersistentFolder {
  public:
    explicit PersistentFolder(std::filesystem::path folder);

    // Looks at the folder's files; after a write, asks the page to copy the folder to IndexedDB.
    // True when it asked. Once per frame.
    bool Poll();

  private:
    struct Seen {
        std::uintmax_t inode = 0;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const Seen&) const = default;
    };
    std::map<std::string, Seen> Look() const;

    std::filesystem::path _folder;
    std::map<std::string, Seen> _seen;
};

}  // namespace vornik::web
