/*
 * Keeps a map of integers in step with one JSON file. Each access first goes through EnsureLoaded,
 * which calls Load until one read succeeds; changes then update the map, set _unsaved and call
 * Write, which rewrites the whole file. Until the file has been read, _values and _deleted hold
 * only the pending changes, and Load merges them over the file's contents before writing them out.
 * A store without a path stays unloaded for good and works from the map alone.
 */
#include "platform/storage/key_value_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/files/read_file.h"
#include "platform/log/log.h"
#include "platform/storage/data_directory.h"

namespace vornik::storage {

namespace {

constexpr std::string_view kLogContext = "KeyValueStore";

// A key as the file spells it, quotes and escapes included, for messages.
std::string Quoted(const std::string& key) {
    // The replace handler substitutes invalid bytes; the default one would throw on the very keys
    // that the warnings have to name.
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Relies on dump() being strict by default: it throws type_error on a string that is not valid
// UTF-8.
bool IsUtf8(std::string_view key) {
    try {
        (void)nlohmann::json(std::string(key)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// Parses the file's contents into values, or says what is wrong with them.
std::optional<std::string> Parse(const std::string& contents,
                                 std::map<std::string, std::int32_t, std::less<>>& values) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const nlohmann::json document = nlohmann::json::parse(contents, nullptr, false);
    if (document.is_discarded()) {
        return "it is not valid JSON";
    }
    if (!document.is_object()) {
        return "it is not a JSON object";
    }
    // Values are added as the loop goes, so a problem found late leaves the earlier entries in the
    // map and the caller has to clear it.
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) {
            return "the value of " + Quoted(key) + " is not an integer";
        }
        // Unsigned numbers are compared as unsigned, since converting first could wrap:
        // 18446744073709551615 would turn into -1 and pass. So 2147483647 is accepted, 2147483648
        // is refused, and negative numbers take the signed branch.
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!inRange) {
            return "the value of " + Quoted(key) + " is out of the 32-bit integer range";
        }
        values.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    }
    return std::nullopt;
}

// "<file>.corrupt", or when that already holds an earlier file set aside, the first free
// "<file>.corrupt.N": rename replaces what it lands on, and the earlier file may be the only copy
// of values that a user still wants back.
std::filesystem::path FreeAsidePath(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".corrupt";
    const std::filesystem::path first = aside;
    struct stat status;
    // lstat doesn't follow links, so even a dangling symlink counts as taken. With "x.corrupt"
    // present the next name tried is "x.corrupt.2".
    for (int n = 2; ::lstat(aside.c_str(), &status) == 0 && n < 10000; ++n) {
        aside = first;
        aside += "." + std::to_string(n);
    }
    return aside;
}

}  // namespace

KeyValueStore::KeyValueStore() {
    if (const std::optional<std::filesystem::path> folder = DataDirectory()) {
        _path = *folder / kFileName;
        Load();
    } else {
        log::Warning(
            "No data directory (none of VORNIK_DATA_DIR, XDG_DATA_HOME, HOME is set): stored "
            "values last only until the application ends",
            kLogContext);
    }
}

KeyValueStore::KeyValueStore(std::filesystem::path file, WriteHook hook)
    : _path(std::move(file)), _hook(std::move(hook)) {
    Load();
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    EnsureLoaded();
    const auto it = _values.find(key);
    return it != _values.end() ? it->second : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    EnsureLoaded();
    const auto it = _values.find(key);
    // An equal value skips the write only when nothing is waiting to be saved; otherwise setting
    // it again also retries the failed write.
    if (it != _values.end() && it->second == value && !_unsaved) {
        return;
    }
    // Only new keys need the check: those already in the map passed it here or came out of the
    // JSON parser, which rejects invalid UTF-8.
    if (it == _values.end() && !IsUtf8(key)) {
        // Refused rather than kept in memory: it would make every later write of the file fail.
        log::Warning("Cannot store key " + Quoted(std::string(key)) + " in " +
                         (_path ? files::DisplayName(*_path) : std::string("memory")) +
                         ": the key is not valid UTF-8 text",
                     kLogContext);
        return;
    }
    if (it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    // Before loading, a key is either pending as a value or pending as a deletion, not both.
    if (!_loaded) {
        _deleted.erase(std::string(key));
    }
    _unsaved = true;
    Write();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    EnsureLoaded();
    return _values.find(key) != _values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    EnsureLoaded();
    const auto it = _values.find(key);
    if (!_loaded) {
        // The file may hold the key: its deletion waits for the file as the other changes do.
        if (it != _values.end()) {
            _values.erase(it);
        }
        _deleted.emplace(key);
        _unsaved = true;
        Write();
        return;
    }
    if (it == _values.end()) {
        return;
    }
    _values.erase(it);
    _unsaved = true;
    Write();
}

bool KeyValueStore::Save() {
    EnsureLoaded();
    // When nothing is unsaved the file is not touched. EnsureLoaded may already have written the
    // pending changes.
    return !_unsaved || Write();
}

void KeyValueStore::EnsureLoaded() const {
    if (!_loaded && _path) {
        Load();
    }
}

void KeyValueStore::Load() const {
    const files::ReadResult read = files::ReadFile(*_path, kMaxFileBytes);
    std::map<std::string, std::int32_t, std::less<>> values;
    if (!read) {
        // A missing file falls through with an empty map and counts as loaded, so the first change
        // can create it. Other errors return with _loaded still false, which keeps Write from
        // replacing the file.
        if (read.error->kind != files::ReadError::Kind::Missing) {
            // Not the file's fault, or not known to be: nothing is set aside or written over.
            const std::string problem = read.error->Describe();
            // Retries happen at every access, so the same problem is logged once; a different one
            // is logged again.
            if (problem != _readProblem) {
                _readProblem = problem;
                log::Warning("Cannot read the stored values in " + files::DisplayName(*_path) +
                                 ": " + problem +
                                 "; they read as empty until the file can be read, which is "
                                 "tried again at each access",
                             kLogContext);
            }
            return;
        }
    } else if (const std::optional<std::string> problem = Parse(read.contents, values)) {
        SetAside(*problem);
        // Drops the entries parsed before the problem was found.
        values.clear();
    }
    // Pending changes win over the file. With {"a": 1, "b": 2} on disk, a deleted and b set to 5
    // meanwhile, the result is {"b": 5}.
    for (const std::string& key : _deleted) {
        values.erase(key);
    }
    for (const auto& [key, value] : _values) {
        values.insert_or_assign(key, value);
    }
    _values = std::move(values);
    _deleted.clear();
    // Must be set before the Write below, which refuses to run on a store that is not loaded.
    _loaded = true;
    _readProblem.clear();
    _refusalWarned = false;
    if (_unsaved) {
        Write();  // the changes made while the file could not be read
    }
}

// Whether or not the move succeeds, Load goes on with an empty map plus any pending changes.
void KeyValueStore::SetAside(const std::string& problem) const {
    const std::filesystem::path aside = FreeAsidePath(*_path);
    std::string outcome;
    if (::rename(_path->c_str(), aside.c_str()) == 0) {
        outcome = "moved it to " + aside.string();
    } else {
        outcome = "could not move it to " + aside.string() + " (" +
                  std::generic_category().message(errno) + "); the next change replaces it";
    }
    log::Warning("Ignoring the stored values in " + files::DisplayName(*_path) + ": " + problem +
                     "; " + outcome + " and started empty",
                 kLogContext);
}

bool KeyValueStore::Write() const {
    // Tested before _loaded, because a store without a path never becomes loaded and would
    // otherwise be refused below.
    if (!_path) {
        _unsaved = false;
        return true;
    }
    if (!_loaded) {
        if (!_refusalWarned) {
            _refusalWarned = true;
            log::Warning("Not saving " + files::DisplayName(*_path) + ": it could not be read (" +
                             _readProblem +
                             ") and writing now would replace the values it holds; the change "
                             "is kept and saved once the file can be read",
                         kLogContext);
        }
        return false;
    }
    // Starts as an explicit object so that an empty map is written as {}; a default json value
    // would be written as null, which Parse rejects.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        document[key] = value;
    }
    const std::optional<ReplaceError> error = ReplaceFile(*_path, document.dump(2) + "\n", _hook);
    if (!error) {
        _unsaved = false;
        return true;
    }
    // An error can be reported after the new file is already in place. The values are then on disk
    // and need no retry, though this call still returns false.
    _unsaved = !error->replaced;
    log::Warning("Could not save " + files::DisplayName(*_path) + ": " + error->Describe() +
                     (error->replaced ? "" : "; the change is kept until the application ends"),
                 kLogContext);
    return false;
}

}  // namespace vornik::storage
