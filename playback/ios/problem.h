#pragma once

#include <string>

namespace vornik::playback::ios {

// One fault found in a pattern file, and where it is.
struct Problem {
    // A JSON pointer to the faulty value ("/Pattern/3/Event/Time"); empty for the whole document.
    std::string path;
    std::string message;

    bool operator==(const Problem&) const = default;
};

// "path: message", or the message alone for the whole document.
std::string ToString(const Problem& problem);

}  // namespace vornik::playback::ios
