#include "playback/ios/problem.h"

namespace vornik::playback::ios {

std::string ToString(const Problem& problem) {
    if (problem.path.empty()) {
        return problem.message;
    }
    return problem.path + ": " + problem.message;
}

}  // namespace vornik::playback::ios
