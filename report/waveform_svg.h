#pragma once

// Waveforms drawn as SVG: the step outline alone, and the report's picture on a shared scale with
// the envelope the phone's motor makes of the steps.

#include <string>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/vibration/vibration_timeline.h"

namespace vornik::report {

// The report's pictures, in pixels: the plot and the margins for its amplitude and time labels.
inline constexpr int kPlotWidth = 250, kPlotHeight = 72, kLeftMargin = 30, kBottomMargin = 16;

// A picture of a waveform on the page's shared scale (span seconds): the commanded steps filled,
// the envelope `motor` makes of them as a line over them, amplitude marks 0/128/255 and time
// ticks in ms. A waveform longer than the span is cut there, and says so.
std::string WaveformPicture(const std::vector<vibration::WaveformStep>& steps, double span,
                            const actuator::ActuatorProfile& motor);

// The loudest step's amplitude, 0 for none.
int PeakAmplitude(const std::vector<vibration::WaveformStep>& steps);

}  // namespace vornik::report
