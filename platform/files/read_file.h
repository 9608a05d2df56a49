#pragma once

// Reading a whole file we are given (a scene, a material, a script, the store, a trace) in one
// call, safely whatever stands at the path:
//   - only a regular file is read; a folder, a FIFO, a device such as /dev/zero or a socket is
//     refused before anything is read from it, so a read never blocks and never runs forever;
//   - at most `limit` bytes: a larger file is refused (also one that grows past the limit while
//     it is read), so no input makes us allocate without bound;
//   - a path holding a NUL character is refused: the system would read a different file, the
//     one named by the part before the NUL.
// Every refusal says why in a text that can follow "cannot read <file>: ".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vornik::files {

// Sizes are in bytes.
inline constexpr std::uintmax_t kKiB = 1024;
inline constexpr std::uintmax_t kMiB = 1024 * kKiB;

struct ReadError {
    enum class Kind {
        Missing,     // nothing at the path (or a file stands where a folder of it should be)
        NotRegular,  // a folder, FIFO, device or socket
        TooLarge,
        Unreadable,  // the system refused: rights, too many open files, an I/O error, ...
    };
    Kind kind = Kind::Unreadable;
    int error = 0;            // the errno value, for Missing and Unreadable
    std::string what;         // for NotRegular: "a directory", "a FIFO", ...
    std::uintmax_t size = 0;  // for TooLarge: the size found (at least limit + 1)
    std::uintmax_t limit = 0;

    // "No such file or directory", "it is a FIFO, not a regular file", "it is 3 145 728 bytes,
    // more than the limit of 1 048 576 bytes", "Permission denied", ...
    std::string Describe() const;
};

struct ReadResult {
    std::string contents;  // empty on error
    std::optional<ReadError> error;

    explicit operator bool() const { return !error.has_value(); }
};

ReadResult ReadFile(const std::filesystem::path& file, std::uintmax_t limit);

// The path as messages show it: control characters escaped (see Printable).
std::string DisplayName(const std::filesystem::path& file);

}  // namespace vornik::files
