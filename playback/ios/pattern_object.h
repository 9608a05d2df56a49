#pragma once

#include <string>

namespace vornik::playback::ios {

// A piece of a pattern that writes itself as JSON text. Kept as the common shape of the pieces;
// the event and the curve are plain classes and do not derive from it.
class PatternObject {
  public:
    virtual ~PatternObject() = default;
    virtual std::string ToJson() const = 0;
};

}  // namespace vornik::playback::ios
