#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files/file_kind.h"
#include "platform/files/printable.h"

namespace vornik::files {
namespace {

// 1048576 as "1 048 576": sizes in messages are read by people comparing two of them.
std::string Grouped(std::uintmax_t value) {
    std::string digits = std::to_string(value);
    // Works from the right so that earlier insertions do not shift later ones: 1048576 has 7
    // digits, so spaces go in at 4 and then at 1. The index is signed because it may step below
    // zero, as it does for numbers under three digits.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), " ");
    }
    return digits;
}

ReadResult Failure(ReadError error) {
    ReadResult result;
    result.error = std::move(error);
    return result;
}

ReadResult SystemFailure(int error) {
    // ENOTDIR means that a part of the path before the last is not a directory, so the file cannot
    // exist either.
    const bool missing = error == ENOENT || error == ENOTDIR;
    return Failure(ReadError{missing ? ReadError::Kind::Missing : ReadError::Kind::Unreadable,
                             error, "", 0, 0});
}

ReadResult NotRegular(mode_t mode) {
    return Failure(ReadError{ReadError::Kind::NotRegular, 0, KindOf(mode), 0, 0});
}

ReadResult TooLarge(std::uintmax_t size, std::uintmax_t limit) {
    return Failure(ReadError{ReadError::Kind::TooLarge, 0, "", size, limit});
}

// Owns an open descriptor and closes it on scope exit. A negative value stands for a failed open
// and is not closed. Copying is deleted, since two owners would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return _fd; }

  private:
    int _fd;
};

}  // namespace

std::string ReadError::Describe() const {
    switch (kind) {
        case Kind::NotRegular:
            return "it is " + what + ", not a regular file";
        case Kind::TooLarge:
            return "it is " + Grouped(size) + " bytes, more than the limit of " + Grouped(limit) +
                   " bytes";
        case Kind::Missing:
        case Kind::Unreadable:
            break;
    }
    // Zero means that no system call failed, so the text in what, if there is one, is the
    // explanation.
    if (error == 0) {
        return what.empty() ? "it could not be read" : what;
    }
    return std::generic_category().message(error);
}

ReadResult ReadFile(const std::filesystem::path& file, std::uintmax_t limit) {
    const std::string& name = file.native();
    // c_str() would end at the NUL for the system calls, and a different path from the one given
    // would be opened.
    if (name.find('\0') != std::string::npos) {
        return Failure(
            ReadError{ReadError::Kind::Unreadable, 0, "the path holds a NUL character", 0, limit});
    }
    // The kind is checked before opening, since opening some devices already does something,
    // and again on what was opened, in case the path changed in between.
    struct stat status;
    if (::stat(name.c_str(), &status) != 0) {
        return SystemFailure(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return NotRegular(status.st_mode);
    }
    // Non-blocking, so a FIFO put there after the check does not hold the open.
    const Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        return SystemFailure(errno);
    }
    // Asks about the open descriptor, not the path, so the kind and size belong to the very file
    // that is read below.
    if (::fstat(fd.get(), &status) != 0) {
        return SystemFailure(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return NotRegular(status.st_mode);
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > limit) {
        return TooLarge(size, limit);
    }
    ReadResult result;
    // The size is already known to be within the limit, so a huge file is refused before memory is
    // set aside for it.
    result.contents.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived; nothing is lost by trying again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return SystemFailure(errno);
        }
        if (count == 0) {
            return result;
        }
        // The file may grow after fstat, so the limit is checked again for each block, before
        // appending. With a limit of 100 and 90 bytes held, a read of 20 fails and reports 110,
        // which is the count so far and not the file's full size.
        if (result.contents.size() + static_cast<std::size_t>(count) > limit) {
            return TooLarge(result.contents.size() + static_cast<std::size_t>(count), limit);
        }
        result.contents.append(buffer, static_cast<std::size_t>(count));
    }
}

std::string DisplayName(const std::filesystem::path& file) {
    return Printable(file.native());
}

}  // namespace vornik::files
