#pragma once

// Appending one line to a file of lines (the analytics events) so that the file only ever holds
// whole lines, whatever happens to a write:
//   - the file is opened without blocking and only if it is a regular file or a new one
//     (files::OpenForWriting);
//   - a last line without its '\n' (left by a run that died, or a disk that filled up in the
//     middle of a write of an older version) is cut before anything is appended, since the next
//     line would otherwise be glued to it and lost with it;
//   - the line goes out in one write(2); when the system takes only part of it, the rest is
//     tried once more to learn why, and if that fails too the file is cut back to its size
//     before the append.
// Meant for one writer at a time (one process per data folder).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vornik::analytics {

struct AppendOutcome {
    bool written = false;
    // Why nothing was written: "cannot open it: it is a FIFO, not a regular file", "writing
    // failed: No space left on device; the part written was cut off", ...
    std::string problem;
    // Bytes of a torn last line that were cut before the append (0: the file ended whole).
    std::uintmax_t cutBytes = 0;
};

// `line` ends in '\n' and holds no other.
AppendOutcome AppendLine(const std::filesystem::path& file, std::string_view line);

}  // namespace vornik::analytics
