/*
 * Gathers faults up to a fixed cap while counting those beyond it, and hands them over as one list
 * whose closing entry sums up what was dropped.
 */
#include "playback/ios/problem.h"

#include <algorithm>
#include <utility>

namespace vornik::playback::ios {

const char* SeverityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

std::string ToString(const Problem& problem) {
    return (problem.path.empty() ? std::string("(document)") : problem.path) + ": " +
           SeverityName(problem.severity) + ": " + problem.message;
}

bool HasErrors(const std::vector<Problem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const Problem& problem) { return problem.severity == Severity::Error; });
}

void ProblemList::Add(Problem problem) {
    const bool error = problem.severity == Severity::Error;
    _errors += error ? 1 : 0;
    if (_listed.size() < VALUE_MaxListed) {
        _listed.push_back(std::move(problem));
        return;
    }
    ++_dropped;
    _droppedErrors += error ? 1 : 0;
}

std::vector<Problem> ProblemList::Take() {
    std::vector<Problem> problems = std::move(_listed);
    if (_dropped > 0) {
        // With 1005 problems added and two errors among the last five, this reads "5 more problems
        // not listed (2 of them errors)" and is itself an error, so HasErrors on the returned
        // vector still answers true.
        problems.push_back({"", _droppedErrors > 0 ? Severity::Error : Severity::Warning,
                            std::to_string(_dropped) + " more problems not listed (" +
                                std::to_string(_droppedErrors) + " of them errors)"});
    }
    // A moved-from vector has unspecified contents, so it is cleared before the list is filled
    // again.
    _listed.clear();
    _dropped = _droppedErrors = _errors = 0;
    return problems;
}

}  // namespace vornik::playback::ios
