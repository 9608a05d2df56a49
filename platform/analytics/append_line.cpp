#include "platform/analytics/append_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/files/open_for_writing.h"

namespace vornik::analytics {
namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

ssize_t WriteOnce(int fd, std::string_view bytes) {
    for (;;) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0 || errno != EINTR) {
            return written;
        }
    }
}

// The size the file has once a torn last line is left out: just after its last '\n', or 0.
// None (with errno set) when the file cannot be read.
std::optional<off_t> WholeLinesEnd(int fd, off_t size) {
    char chunk[4096];
    off_t end = size;
    while (end > 0) {
        const off_t start =
            end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
        const auto length = static_cast<std::size_t>(end - start);
        const ssize_t count = ::pread(fd, chunk, length, start);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count != static_cast<ssize_t>(length)) {
            if (count >= 0) {
                errno = EIO;  // the file shrank under us
            }
            return std::nullopt;
        }
        for (std::size_t at = length; at > 0; --at) {
            if (chunk[at - 1] == '\n') {
                return start + static_cast<off_t>(at);
            }
        }
        end = start;
    }
    return 0;
}

}  // namespace

AppendOutcome AppendLine(const std::filesystem::path& file, std::string_view line) {
    AppendOutcome outcome;
    const files::WriteOpenResult opened = files::OpenForWriting(file, files::WriteMode::Append);
    if (!opened) {
        outcome.problem = "cannot open it: " + opened.error->Describe();
        return outcome;
    }
    const int fd = opened.file.fd();
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        outcome.problem = "cannot look at it: " + Reason(errno);
        return outcome;
    }
    off_t size = status.st_size;
    if (size > 0) {
        const std::optional<off_t> whole = WholeLinesEnd(fd, size);
        if (!whole) {
            outcome.problem = "cannot read its last line: " + Reason(errno);
            return outcome;
        }
        if (*whole != size) {
            if (::ftruncate(fd, *whole) != 0) {
                outcome.problem = "cannot cut its torn last line: " + Reason(errno);
                return outcome;
            }
            outcome.cutBytes = static_cast<std::uintmax_t>(size - *whole);
            size = *whole;
        }
    }
    ssize_t written = WriteOnce(fd, line);
    if (written >= 0 && static_cast<std::size_t>(written) < line.size()) {
        // A short write says nothing of why; the rest, tried once, either goes too or fails with
        // the system's reason (a full disk, a file size limit).
        const ssize_t rest = WriteOnce(fd, line.substr(static_cast<std::size_t>(written)));
        if (rest >= 0 &&
            static_cast<std::size_t>(rest) == line.size() - static_cast<std::size_t>(written)) {
            written = static_cast<ssize_t>(line.size());
        } else if (rest >= 0) {
            errno = ENOSPC;  // short twice: as good as no room
            written = -1;
        } else {
            written = -1;
        }
    }
    if (written < 0) {
        const int error = errno;
        outcome.problem = "writing failed: " + Reason(error);
        if (::ftruncate(fd, size) == 0) {
            outcome.problem += "; the part written was cut off";
        } else {
            outcome.problem += "; the part written could not be cut off (" + Reason(errno) +
                               "), the next append cuts it";
        }
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

}  // namespace vornik::analytics
