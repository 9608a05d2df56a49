#include "playback/ios/ios_utilities.h"

#include <algorithm>
#include <vector>

#include "playback/ios/event.h"
#include "playback/ios/parameter_curve.h"

namespace vornik::playback::ios {

std::optional<std::string> iOSUtilities::BufferToAHAP(std::optional<std::span<const float>> buffer,
                                                      float _sharpness, float duration,
                                                      float timestep) {
    if (!buffer) {
        return std::nullopt;
    }
    Event event;
    event.Time = 0.0F;
    event.eventType = EventType::HapticContinuous;
    event.eventDuration = duration;
    event.eventParameters = std::vector<EventParameter>{
        {ParameterID::HapticIntensity, 1.0F},
        {ParameterID::HapticSharpness, _sharpness},
    };

    std::string text = "{\"Version\": 1,\"Metadata\": {\"Project\": \"\",\"Created\": \"\"},";
    text += "\"Pattern\": [";
    text += event.ToJson();

    const std::span<const float> samples = *buffer;
    // About 40 characters per point; reserving once keeps the writer linear without regrowth.
    text.reserve(text.size() + samples.size() * 44 + 2);
    for (std::size_t b = 0; b < samples.size(); b += VALUE_MaxCurvePoints) {
        ParameterCurve curve;
        curve.parameterID = ParameterID::HapticIntensityControl;
        // Single-precision products of the integer as a float, so times match what a device
        // computing in float would get.
        curve.Time = static_cast<float>(b) * timestep;
        const std::size_t count = std::min(VALUE_MaxCurvePoints, samples.size() - b);
        std::vector<ParameterCurveControlPoint> points;
        points.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            points.push_back({static_cast<float>(i) * timestep, samples[b + i]});
        }
        curve.parameterCurveControlPoints = std::move(points);
        text += ",";
        text += curve.ToJson();
    }
    text += "]}";
    return text;
}

}  // namespace vornik::playback::ios
