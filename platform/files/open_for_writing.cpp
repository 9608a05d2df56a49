#include "platform/files/open_for_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/files/file_kind.h"

namespace vornik::files {
namespace {

WriteOpenResult Failure(ReadError error) {
    WriteOpenResult result;
    result.error = std::move(error);
    return result;
}

WriteOpenResult SystemFailure(int error) {
    const bool missing = error == ENOENT || error == ENOTDIR;
    return Failure(ReadError{missing ? ReadError::Kind::Missing : ReadError::Kind::Unreadable,
                             error, "", 0, 0});
}

WriteOpenResult NotRegular(mode_t mode) {
    return Failure(ReadError{ReadError::Kind::NotRegular, 0, KindOf(mode), 0, 0});
}

}  // namespace

WritableFile::~WritableFile() {
    if (_fd >= 0) {
        ::close(_fd);
    }
}

WritableFile::WritableFile(WritableFile&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

WritableFile& WritableFile::operator=(WritableFile&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) {
            ::close(_fd);
        }
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

int WritableFile::Release() {
    return std::exchange(_fd, -1);
}

WriteOpenResult OpenForWriting(const std::filesystem::path& file, WriteMode mode) {
    const std::string& name = file.native();
    if (name.find('\0') != std::string::npos) {
        return Failure(
            ReadError{ReadError::Kind::Unreadable, 0, "the path holds a NUL character", 0, 0});
    }
    // What already stands there is checked before opening, since opening some devices already
    // does something; a missing file is fine, it is made below.
    struct stat status;
    if (::stat(name.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            return NotRegular(status.st_mode);
        }
    } else if (errno != ENOENT) {
        return SystemFailure(errno);
    }
    // Never O_TRUNC here: a FIFO or device put in the file's place after the check would be
    // acted on before we could look at it.
    int flags = O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    flags |= mode == WriteMode::Append ? O_RDWR | O_APPEND : O_WRONLY;
    WritableFile opened(::open(name.c_str(), flags, 0644));
    if (!opened) {
        const int error = errno;
        // A FIFO without a reader refuses a non-blocking open with ENXIO ("No such device or
        // address"); saying what stands there is clearer.
        if (::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            return NotRegular(status.st_mode);
        }
        return SystemFailure(error);
    }
    if (::fstat(opened.fd(), &status) != 0) {
        return SystemFailure(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return NotRegular(status.st_mode);
    }
    if (mode == WriteMode::Truncate && ::ftruncate(opened.fd(), 0) != 0) {
        return SystemFailure(errno);
    }
    const int statusFlags = ::fcntl(opened.fd(), F_GETFL);
    if (statusFlags < 0 || ::fcntl(opened.fd(), F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
        return SystemFailure(errno);
    }
    WriteOpenResult result;
    result.file = std::move(opened);
    return result;
}

}  // namespace vornik::files
