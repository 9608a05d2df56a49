#include "playback/ios/pattern_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "playback/ios/pattern_json.h"

namespace vornik::playback::ios {
namespace {

PatternFile Refused(const std::string& file, const std::string& reason) {
    // The name as a pointer segment shows control characters escaped; the leading "/" goes.
    return {std::nullopt, "cannot read " + PointerSegment(file).substr(1) + ": " + reason};
}

std::string Kind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

}  // namespace

PatternFile ReadPatternFile(const std::string& file) {
    if (file.find('\0') != std::string::npos) {
        return Refused(file, "the name holds a NUL character");
    }
    // Non-blocking, so opening a FIFO with no writer returns at once; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Refused(file, std::strerror(errno));
    }
    struct stat status {};
    std::string reason;
    std::string text;
    if (::fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        reason = "it is " + Kind(status.st_mode) + ", not a regular file";
    } else if (static_cast<std::uintmax_t>(status.st_size) > VALUE_MaxPatternFileBytes) {
        reason = "it is " + std::to_string(status.st_size) + " bytes, more than the limit of " +
                 std::to_string(VALUE_MaxPatternFileBytes) + " bytes";
    } else {
        // Read to the limit and one byte more, so a file that grows meanwhile is still caught.
        char buffer[64 * 1024];
        while (reason.empty()) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                reason = std::strerror(errno);
            } else if (got == 0) {
                break;
            } else {
                text.append(buffer, static_cast<std::size_t>(got));
                if (text.size() > VALUE_MaxPatternFileBytes) {
                    reason = "it grew past the limit of " +
                             std::to_string(VALUE_MaxPatternFileBytes) + " bytes while read";
                }
            }
        }
    }
    ::close(fd);
    if (!reason.empty()) {
        return Refused(file, reason);
    }
    return {std::move(text), {}};
}

}  // namespace vornik::playback::ios
