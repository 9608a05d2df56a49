#pragma once

// Reading a pattern file someone gives us, through the shared file reader (platform/files): only
// a regular file (a FIFO, a device such as /dev/zero or a folder is refused before anything is
// read, so nothing blocks or runs forever), and at most VALUE_MaxPatternFileBytes, so no file
// makes the checker or the rendering huge.

#include <cstdint>
#include <optional>
#include <string>

namespace vornik::playback::ios {

// 4 MiB: our writer takes about 40 bytes per 5 ms sample, so this holds over eight minutes of
// samples; reading one costs at most about 100 bytes of memory per value in it.
inline constexpr std::uintmax_t VALUE_MaxPatternFileBytes = 4 * 1024 * 1024;

struct PatternFile {
    std::optional<std::string> text;
    // When there is no text: "cannot read FILE: the reason" (the name with control characters
    // escaped).
    std::string error;
};

PatternFile ReadPatternFile(const std::string& file);

}  // namespace vornik::playback::ios
