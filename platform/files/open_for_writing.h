#pragma once

// Opening a file we write (in the data folder: the store's temporary file, the analytics events
// and install id) so that whatever stands at the path, the open returns at once:
//   - the open is non-blocking, so a FIFO with no reader (which would hold a plain open for
//     writing until someone reads) is refused instead of hanging the game;
//   - only a regular file, or a new one, is written: a folder, a FIFO, a device such as
//     /dev/zero or a socket (also behind a symbolic link) is refused before anything is written
//     to it and, for a truncating open, before it is truncated;
//   - a path holding a NUL character is refused, as for reading.
// Refusals are described as for reading (files::ReadError), so a message reads
// "cannot write <file>: it is a FIFO, not a regular file" or gives the system's reason.

#include <filesystem>
#include <optional>

#include "platform/files/read_file.h"

namespace vornik::files {

enum class WriteMode {
    Truncate,  // the file's old contents go (after the kind is checked)
    Append,    // every write goes to the end (O_APPEND); opened for reading too, so that the
               // writer can look at the file's last line
};

// An open, writable, regular file; closes its descriptor when destroyed. The descriptor is
// blocking again once the file is known to be regular (a regular file never blocks an open).
class WritableFile {
  public:
    WritableFile() = default;
    explicit WritableFile(int fd) : _fd(fd) {}
    ~WritableFile();
    WritableFile(WritableFile&& other) noexcept;
    WritableFile& operator=(WritableFile&& other) noexcept;
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;

    int fd() const { return _fd; }
    explicit operator bool() const { return _fd >= 0; }
    // Hands the descriptor over: the caller closes it.
    int Release();

  private:
    int _fd = -1;
};

struct WriteOpenResult {
    WritableFile file;
    std::optional<ReadError> error;  // Missing (a folder of the path is missing), NotRegular or
                                     // Unreadable (rights, no room for a new entry, ...)

    explicit operator bool() const { return !error.has_value(); }
};

// Opens or creates (mode 0644 before the umask) `file` for writing.
WriteOpenResult OpenForWriting(const std::filesystem::path& file, WriteMode mode);

}  // namespace vornik::files
