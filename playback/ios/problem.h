#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vornik::playback::ios {

// How bad a fault in a pattern file is. An error is something Core Haptics refuses or cannot
// make sense of; a warning is something it accepts and repairs on loading (an out-of-range value
// clamped, an unknown key ignored, a missing version taken as 1).
enum class Severity { Error, Warning };

const char* SeverityName(Severity severity);  // "error", "warning"

// One fault found in a pattern file, and where it is.
struct Problem {
    // A JSON pointer to the faulty value ("/Pattern/3/Event/Time"); empty for the whole document.
    std::string path;
    Severity severity = Severity::Error;
    std::string message;

    bool operator==(const Problem&) const = default;
};

// "path: severity: message"; the whole document's path is written "(document)".
std::string ToString(const Problem& problem);

// Whether any of the problems is an error.
bool HasErrors(const std::vector<Problem>& problems);

// Problems as they are found: the first VALUE_MaxListed kept, the rest only counted, so a file of
// a million faults costs no more memory than its first thousand.
class ProblemList {
  public:
    static constexpr std::size_t VALUE_MaxListed = 1000;

    void Add(Problem problem);
    bool HasErrors() const { return _errors > 0; }
    // The kept problems, then, when some were dropped, one more for the whole document: "N more
    // problems not listed (E of them errors)", an error when any of them is.
    std::vector<Problem> Take();

  private:
    std::vector<Problem> _listed;
    std::size_t _dropped = 0;
    std::size_t _droppedErrors = 0;
    std::size_t _errors = 0;
};

}  // namespace vornik::playback::ios
