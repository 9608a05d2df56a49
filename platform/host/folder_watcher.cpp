/*
 * Gathers the names inotify reports for one folder on Linux, and reports none on other systems.
 * The constructor opens the descriptor and adds the watch, then Changed() drains the queue into a
 * list without duplicates. A negative _fd marks a watcher that failed or is unsupported, with the
 * reason in _problem.
 */
#include "platform/host/folder_watcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace vornik::host {

#if defined(__linux__)

FolderWatcher::FolderWatcher(const std::filesystem::path& folder) : _folder(folder) {
    _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) {
        _problem = std::string("cannot watch files: ") + std::strerror(errno);
        return;
    }
    // The watch covers entries directly in the folder; inotify does not descend into subfolders.
    _watch = inotify_add_watch(_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
    if (_watch < 0) {
        _problem = "cannot watch " + folder.string() + ": " + std::strerror(errno);
        close(_fd);
        // Resetting _fd makes Active() false and keeps the destructor from closing the descriptor
        // twice.
        _fd = -1;
    }
}

FolderWatcher::~FolderWatcher() {
    if (_fd >= 0) {
        close(_fd);
    }
}

std::vector<std::filesystem::path> FolderWatcher::Changed() {
    std::vector<std::filesystem::path> changed;
    if (_fd < 0) {
        return changed;
    }
    // Events are variable length; a buffer aligned for the header, read until the queue is empty.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = read(_fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;  // EAGAIN: nothing more queued
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Advancing before the checks lets skipped events be stepped over too.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0 || (event->mask & IN_ISDIR) != 0) {
                continue;
            }
            // The name is padded with null bytes; building a string from the pointer stops at the
            // first.
            const std::filesystem::path file = _folder / std::string(event->name);
            if (std::find(changed.begin(), changed.end(), file) == changed.end()) {
                changed.push_back(file);
            }
        }
    }
    return changed;
}

#else

FolderWatcher::FolderWatcher(const std::filesystem::path& folder) : _folder(folder) {
    _problem = "file notification is not available on this system";
}

FolderWatcher::~FolderWatcher() = default;

std::vector<std::filesystem::path> FolderWatcher::Changed() {
    return {};
}

#endif

}  // namespace vornik::host
