#include "playback/ios/ios_utilities.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/log/log.h"
#include "playback/ios/event.h"
#include "playback/ios/parameter_curve.h"
#include "playback/ios/pattern_format.h"

namespace vornik::playback::ios {
namespace {

constexpr std::string_view kContext = "iOSUtilities";

Event ContinuousEvent(float time, float duration, float sharpness) {
    Event event;
    event.Time = time;
    event.eventType = EventType::HapticContinuous;
    event.eventDuration = duration;
    event.eventParameters = std::vector<EventParameter>{
        {ParameterID::HapticIntensity, 1.0F},
        {ParameterID::HapticSharpness, sharpness},
    };
    return event;
}

std::string Samples(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " sample" : " samples");
}

// The samples as Core Haptics takes them: within 0..1, a non-finite one as 0.
std::vector<float> PlayableSamples(std::span<const float> samples) {
    std::vector<float> playable(samples.begin(), samples.end());
    std::size_t clamped = 0;
    std::size_t notFinite = 0;
    for (float& sample : playable) {
        if (!std::isfinite(sample)) {
            sample = 0.0F;
            ++notFinite;
        } else if (sample < 0.0F || sample > 1.0F) {
            sample = std::clamp(sample, 0.0F, 1.0F);
            ++clamped;
        }
    }
    if (clamped > 0) {
        log::Warning("BufferToAHAP: " + Samples(clamped) + " outside 0..1 clamped to it", kContext);
    }
    if (notFinite > 0) {
        log::Warning("BufferToAHAP: " + Samples(notFinite) + " not a finite number written as 0",
                     kContext);
    }
    return playable;
}

}  // namespace

std::optional<std::string> iOSUtilities::BufferToAHAP(std::optional<std::span<const float>> buffer,
                                                      float _sharpness, float duration,
                                                      float timestep) {
    if (!buffer) {
        return std::nullopt;
    }
    if (!std::isfinite(timestep) || timestep <= 0.0F) {
        throw std::invalid_argument("BufferToAHAP: the timestep must be a positive number");
    }
    if (!std::isfinite(duration) || duration < 0.0F) {
        throw std::invalid_argument("BufferToAHAP: the duration must be a number of at least 0");
    }
    if (!std::isfinite(_sharpness)) {
        throw std::invalid_argument("BufferToAHAP: the sharpness must be a finite number");
    }
    if (_sharpness < 0.0F || _sharpness > 1.0F) {
        log::Warning("BufferToAHAP: sharpness outside 0..1 clamped to it", kContext);
        _sharpness = std::clamp(_sharpness, 0.0F, 1.0F);
    }
    const std::vector<float> samples = PlayableSamples(*buffer);

    // Events of at most 30 s, each a whole number of timesteps long so every sample belongs to
    // one of them; with a timestep over 30 s an event holds at most one sample.
    const auto maxSeconds = static_cast<float>(VALUE_MaxContinuousSeconds);
    std::size_t samplesPerEvent = 1;
    float span = maxSeconds;
    if (timestep <= maxSeconds) {
        samplesPerEvent = static_cast<std::size_t>(maxSeconds / timestep);
        while (samplesPerEvent > 1 && static_cast<float>(samplesPerEvent) * timestep > maxSeconds) {
            --samplesPerEvent;
        }
        span = static_cast<float>(samplesPerEvent) * timestep;
    }
    // A remainder within float noise of a whole number of spans (60 s in spans of 29.999999 s)
    // opens no event of its own.
    const std::size_t events =
        duration <= maxSeconds
            ? 1
            : static_cast<std::size_t>(std::ceil(static_cast<double>(duration) / span - 1e-6));
    const auto eventOf = [&](std::size_t sample) {
        const std::size_t event =
            timestep <= maxSeconds
                ? sample / samplesPerEvent
                : static_cast<std::size_t>(static_cast<float>(sample) * timestep / span);
        return std::min(event, events - 1);
    };

    std::string text = "{\"Version\": 1,\"Metadata\": {\"Project\": \"\",\"Created\": \"\"},";
    text += "\"Pattern\": [";
    // About 40 characters per point; reserving once keeps the writer linear without regrowth.
    text.reserve(text.size() + samples.size() * 44 + events * 180 + 2);
    std::size_t b = 0;
    for (std::size_t e = 0; e < events; ++e) {
        const float start = static_cast<float>(e) * span;
        const float length = e + 1 < events ? span : std::min(maxSeconds, duration - start);
        if (e > 0) {
            text += ",";
        }
        text += ContinuousEvent(start, length, _sharpness).ToJson();
        // The event's samples, cut into curves of at most 16 points.
        while (b < samples.size() && eventOf(b) == e) {
            ParameterCurve curve;
            curve.parameterID = ParameterID::HapticIntensityControl;
            // Single-precision products of the integer as a float, so times match what a device
            // computing in float would get.
            curve.Time = static_cast<float>(b) * timestep;
            std::vector<ParameterCurveControlPoint> points;
            for (std::size_t i = 0;
                 i < VALUE_MaxCurvePoints && b + i < samples.size() && eventOf(b + i) == e; ++i) {
                points.push_back({static_cast<float>(i) * timestep, samples[b + i]});
            }
            b += points.size();
            curve.parameterCurveControlPoints = std::move(points);
            text += ",";
            text += curve.ToJson();
        }
    }
    text += "]}";
    return text;
}

}  // namespace vornik::playback::ios
