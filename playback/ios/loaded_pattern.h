#pragma once

// A pattern file as Core Haptics loads it: every entry with its defaults filled in and its values
// clamped to their ranges, unknown keys dropped. What the rendering for Android plays.

#include <vector>

#include "playback/ios/pattern_format.h"

namespace vornik::playback::ios {

struct LoadedPattern {
    struct Parameter {
        const PatternParameter* parameter;
        double value;  // within the parameter's range
    };
    struct Event {
        const PatternEventType* type;
        double time = 0;                    // seconds from the pattern's start
        double duration = 0;                // seconds; 0 when the file gives none
        std::vector<Parameter> parameters;  // in file order
    };
    struct Point {
        double time = 0;  // seconds from the curve's start
        double value = 0;
    };
    // A ParameterCurve, or a Parameter entry as a curve of one point at its time.
    struct Curve {
        const PatternParameter* parameter;
        double time = 0;            // seconds from the pattern's start
        std::vector<Point> points;  // in time order
    };

    std::vector<Event> events;
    std::vector<Curve> curves;
};

}  // namespace vornik::playback::ios
