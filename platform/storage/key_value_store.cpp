#include "platform/storage/key_value_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/data_directory.h"

namespace vornik::storage {

namespace {

constexpr std::string_view kLogContext = "KeyValueStore";

struct FileRead {
    bool missing = false;
    int error = 0;  // errno value when the file exists but could not be read
    std::string contents;
};

FileRead ReadWholeFile(const std::filesystem::path& path) {
    FileRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a file stands where a folder of the path should be, so there is no file yet
        // either; writing will say what is in the way.
        read.missing = errno == ENOENT || errno == ENOTDIR;
        read.error = read.missing ? 0 : errno;
        return read;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            read.error = errno;
            break;
        }
        if (count == 0) {
            break;
        }
        read.contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return read;
}

// A key as the file spells it, quotes and escapes included, for messages.
std::string Quoted(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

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
    const nlohmann::json document = nlohmann::json::parse(contents, nullptr, false);
    if (document.is_discarded()) {
        return "it is not valid JSON";
    }
    if (!document.is_object()) {
        return "it is not a JSON object";
    }
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) {
            return "the value of " + Quoted(key) + " is not an integer";
        }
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
    const auto it = _values.find(key);
    return it != _values.end() ? it->second : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    const auto it = _values.find(key);
    if (it != _values.end() && it->second == value && !_unsaved) {
        return;
    }
    if (it == _values.end() && !IsUtf8(key)) {
        // Refused rather than kept in memory: it would make every later write of the file fail.
        log::Warning("Cannot store key " + Quoted(std::string(key)) + " in " +
                         (_path ? _path->string() : std::string("memory")) +
                         ": the key is not valid UTF-8 text",
                     kLogContext);
        return;
    }
    if (it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    _unsaved = true;
    Write();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) {
        return;
    }
    _values.erase(it);
    _unsaved = true;
    Write();
}

bool KeyValueStore::Save() {
    return !_unsaved || Write();
}

void KeyValueStore::Load() {
    const FileRead read = ReadWholeFile(*_path);
    if (read.missing) {
        return;
    }
    if (read.error != 0) {
        SetAside("it could not be read (" + std::generic_category().message(read.error) + ")");
        return;
    }
    std::map<std::string, std::int32_t, std::less<>> values;
    if (const std::optional<std::string> problem = Parse(read.contents, values)) {
        SetAside(*problem);
        return;
    }
    _values = std::move(values);
}

void KeyValueStore::SetAside(const std::string& problem) {
    const std::filesystem::path aside = FreeAsidePath(*_path);
    std::string outcome;
    if (::rename(_path->c_str(), aside.c_str()) == 0) {
        outcome = "moved it to " + aside.string();
    } else {
        outcome = "could not move it to " + aside.string() + " (" +
                  std::generic_category().message(errno) + "); the next change replaces it";
    }
    log::Warning("Ignoring the stored values in " + _path->string() + ": " + problem + "; " +
                     outcome + " and started empty",
                 kLogContext);
}

bool KeyValueStore::Write() {
    if (!_path) {
        _unsaved = false;
        return true;
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        document[key] = value;
    }
    const std::optional<ReplaceError> error = ReplaceFile(*_path, document.dump(2) + "\n", _hook);
    if (!error) {
        _unsaved = false;
        return true;
    }
    _unsaved = !error->replaced;
    log::Warning("Could not save " + _path->string() + ": " + error->Describe() +
                     (error->replaced ? "" : "; the change is kept until the application ends"),
                 kLogContext);
    return false;
}

}  // namespace vornik::storage
