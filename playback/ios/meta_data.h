#pragma once

#include <string>

namespace vornik::playback::ios {

// The metadata block of a pattern. The pattern writer puts fixed, empty metadata in its text and
// does not use this record; it is kept for code that builds patterns of its own.
class MetaData {
  public:
    std::string Project;
    std::string Created;
};

}  // namespace vornik::playback::ios
