#pragma once

// Replaces a file's contents so that a crash at any moment leaves either the old contents or the
// new, never a mix or nothing: the new contents go to a temporary file in the same folder, which
// is flushed to the device, renamed over the old file, and the folder flushed so the rename lasts.
//
//     point          | the file at `path` after a crash here
//     ---------------+--------------------------------------
//     BeforeOpen     | old contents (the folder may have been created)
//     AfterWrite     | old contents; "<name>.tmp" may hold some of the new
//     AfterSync      | old contents
//     BeforeRename   | old contents
//     AfterRename    | new contents
//
// POSIX only (Linux, Android).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vornik::storage {

// Points of a replacement, in order, where a test can inject a fault.
enum class WritePoint { BeforeOpen, AfterWrite, AfterSync, BeforeRename, AfterRename };

// What a hook makes of the point it is called at.
struct WriteFault {
    enum class Kind {
        None,   // go on
        Fail,   // the next file-system call fails with `error`, handled as a real failure
        Crash,  // stop dead, as if the process died: nothing after this point runs, no clean-up
    };
    Kind kind = Kind::None;
    int error = 0;  // errno value, for Fail

    static WriteFault None() { return {}; }
    static WriteFault Fail(int error) { return {Kind::Fail, error}; }
    static WriteFault Crash() { return {Kind::Crash, 0}; }
};

using WriteHook = std::function<WriteFault(WritePoint point)>;

struct ReplaceError {
    std::string operation;  // what failed: "create folder", "open", "write", "sync", ...
    std::error_code error;
    bool replaced = false;  // the new contents are in place all the same (only the folder flush
                            // failed, or a crash was simulated after the rename)
    std::string reason;     // when not empty, what the open found in the temporary file's
                            // place ("it is a FIFO, not a regular file"), said instead of
                            // `error`'s own message

    // "<operation> failed: <OS message or reason>"
    std::string Describe() const;
};

// Replaces the file at `path` with `contents`, creating missing folders on the way. The hook,
// if any, is called at every WritePoint. Never throws for a file-system failure; returns what
// went wrong, with the old contents still in place unless `replaced` says otherwise.
std::optional<ReplaceError> ReplaceFile(const std::filesystem::path& path,
                                        std::string_view contents, const WriteHook& hook = {});

// The temporary file ReplaceFile writes for `path`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

}  // namespace vornik::storage
