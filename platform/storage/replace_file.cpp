#include "platform/storage/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files/open_for_writing.h"

namespace vornik::storage {

namespace {

std::error_code OsError(int error) {
    return std::error_code(error, std::generic_category());
}

// Returns 0 or the errno value of the failed call.
int WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Makes a rename in the folder last through a power cut. Returns 0 or an errno value.
int SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    return error;
}

}  // namespace

std::string ReplaceError::Describe() const {
    return operation + " failed: " + (reason.empty() ? error.message() : reason);
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

std::optional<ReplaceError> ReplaceFile(const std::filesystem::path& path,
                                        std::string_view contents, const WriteHook& hook) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::filesystem::path temporary = TemporaryPathFor(path);
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError) {
        return ReplaceError{"create folder " + folder.string(), folderError, false, ""};
    }

    std::optional<ReplaceError> outcome;
    bool created = false;  // the temporary file is ours to remove
    std::string refusal;   // why the open refused what stands at the path, when it did
    bool crashed = false;
    bool replaced = false;
    // Asks the hook at `point`, then makes `call` (which returns 0 or an errno value) unless the
    // hook injected a failure or a crash. False when the replacement must stop.
    auto step = [&](std::optional<WritePoint> point, const std::string& operation, auto&& call) {
        int error = 0;
        if (hook && point) {
            const WriteFault fault = hook(*point);
            if (fault.kind == WriteFault::Kind::Crash) {
                crashed = true;
                outcome = ReplaceError{"simulated crash before " + operation,
                                       std::make_error_code(std::errc::interrupted), replaced, ""};
                return false;
            }
            if (fault.kind == WriteFault::Kind::Fail) {
                error = fault.error;
            }
        }
        if (error == 0) {
            error = call();
        }
        if (error != 0) {
            outcome = ReplaceError{operation, OsError(error), replaced, std::move(refusal)};
            return false;
        }
        return true;
    };

    int fd = -1;
    const bool done =
        step(WritePoint::BeforeOpen, "open " + temporary.string(),
             [&] {
                 // Whatever stands in the temporary file's place, the open returns at once and
                 // writes only into a regular file.
                 files::WriteOpenResult opened =
                     files::OpenForWriting(temporary, files::WriteMode::Truncate);
                 if (!opened) {
                     refusal = opened.error->Describe();
                     return opened.error->error != 0 ? opened.error->error : EINVAL;
                 }
                 fd = opened.file.Release();
                 created = true;
                 return 0;
             }) &&
        step(std::nullopt, "write " + temporary.string(), [&] { return WriteAll(fd, contents); }) &&
        step(WritePoint::AfterWrite, "sync " + temporary.string(),
             [&] { return ::fsync(fd) != 0 ? errno : 0; }) &&
        step(WritePoint::AfterSync, "close " + temporary.string(),
             [&] {
                 // Linux releases the descriptor even when close reports an error.
                 const int result = ::close(std::exchange(fd, -1));
                 return result != 0 ? errno : 0;
             }) &&
        step(WritePoint::BeforeRename, "rename " + temporary.string() + " to " + path.string(),
             [&] {
                 if (::rename(temporary.c_str(), path.c_str()) != 0) {
                     return errno;
                 }
                 replaced = true;
                 return 0;
             }) &&
        step(WritePoint::AfterRename, "sync folder " + folder.string(),
             [&] { return SyncFolder(folder); });
    if (fd >= 0) {
        ::close(fd);
    }
    // A simulated crash leaves the temporary file behind, as a real one would; a failure cleans
    // it up. It is never read, and the next replacement truncates it. What the open refused is
    // not ours and stays.
    if (!done && !crashed && !replaced && created) {
        ::unlink(temporary.c_str());
    }
    return done ? std::nullopt : outcome;
}

}  // namespace vornik::storage
