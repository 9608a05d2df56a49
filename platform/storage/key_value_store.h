#pragma once

// The persistent integer key-value store: named 32-bit integers kept across runs (the runner's
// crystal count lives under "crystals").
//
// Every change is written through at once, as one JSON object in one file, replaced atomically
// (see ReplaceFile), so a crash never loses a value that was already stored. Nothing here throws
// into game code, and no passing error costs a stored value:
//   - a missing file reads as empty;
//   - a corrupt file (read, but not JSON, not an object, a value that is not an integer or not in
//     the 32-bit range) logs one warning naming the file and what was wrong, is moved aside to
//     "<file>.corrupt" so its contents stay on disk ("<file>.corrupt.2", .3, ... when an earlier
//     one is still there), and reads as empty;
//   - a file that cannot be read now (rights, too many open files, an I/O error; a folder, FIFO
//     or device in its place; more than kMaxFileBytes) is left as it is. The store reads as
//     empty for now and tries again at each later access; until a read succeeds it does not
//     write over the file (one warning names the file and the reason) but keeps changes in
//     memory, and once the file reads they are laid over its values and saved;
//   - a failed write logs one warning naming the file and the OS error and keeps the value in
//     memory; Save() tries again.
// Main thread only; two stores on one file do not see each other's changes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/storage/replace_file.h"

namespace vornik::storage {

class KeyValueStore {
  public:
    // The file in DataDirectory(). Without a data directory the store keeps its values in memory
    // only, and says so once in the log.
    KeyValueStore();
    // The file at `file`; the hook injects faults into its writes (tests).
    explicit KeyValueStore(std::filesystem::path file, WriteHook hook = {});

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    static constexpr std::string_view kFileName = "key_values.json";
    // A larger file is not read (nor replaced): ten thousand keys take about 300 KiB.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    // Keys are any UTF-8 text; a key that is not valid UTF-8 cannot be stored in the file and is
    // refused with a warning.
    void SetInt(std::string_view key, std::int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes the values if an earlier write failed; true when the file holds them all.
    bool Save();

    // The file, or none for a store in memory only.
    const std::optional<std::filesystem::path>& Path() const { return _path; }

  private:
    // Reading is retried from const accessors, so the state it fills is mutable.
    void EnsureLoaded() const;
    void Load() const;
    void SetAside(const std::string& problem) const;
    bool Write() const;

    std::optional<std::filesystem::path> _path;
    WriteHook _hook;
    // Once loaded, the file's values with the changes since; before, the changes alone.
    mutable std::map<std::string, std::int32_t, std::less<>> _values;
    mutable std::set<std::string, std::less<>> _deleted;  // deleted before the file could be read
    mutable bool _loaded = false;
    mutable std::string _readProblem;  // why the file could not be read, once warned about
    mutable bool _refusalWarned = false;
    mutable bool _unsaved = false;  // the file lags behind _values
};

}  // namespace vornik::storage
