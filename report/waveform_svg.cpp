/*
 * Turns a list of amplitude steps into one standalone SVG string, written front to back into a
 * stream. SVG paints later elements over earlier ones, so the order of writing is the layering:
 * background, amplitude lines, time ticks, filled steps, then the motor's simulated envelope. Two
 * small mappings, from seconds and from amplitude to pixels, place the marks and both curves,
 * which keeps them aligned. The span must be above zero, since it is divided by and its logarithm
 * taken.
 */
#include "report/waveform_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/actuator/felt_envelope.h"
#include "report/html_text.h"

namespace vornik::report {

using vibration::WaveformStep;

// The peak starts at 0, so an empty list and a list of silent steps give the same answer.
int PeakAmplitude(const std::vector<WaveformStep>& steps) {
    int peak = 0;
    for (const WaveformStep& step : steps) {
        peak = std::max(peak, step.amplitude);
    }
    return peak;
}

std::string WaveformPicture(const std::vector<WaveformStep>& steps, double span,
                            const actuator::ActuatorProfile& motor) {
    // The right margin leaves room for the last tick's label.
    const int width = kLeftMargin + kPlotWidth + 14, height = kPlotHeight + kBottomMargin + 4;
    std::ostringstream svg;
    svg << "<svg class=\"wave\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height << "\">";
    svg << "<rect x=\"" << kLeftMargin << "\" y=\"2\" width=\"" << kPlotWidth << "\" height=\""
        << kPlotHeight << "\" fill=\"#14181e\"/>";
    const auto x = [&](double t) {
        return FixedNumber(kLeftMargin + std::clamp(t / span, 0.0, 1.0) * kPlotWidth, 1);
    };
    // SVG's y grows downwards, so louder is a smaller number. The scale runs to 280 to keep full
    // amplitude off the top edge: 0 lands at 74, 255 at about 8.4.
    const auto y = [&](double a) {
        return FixedNumber(2 + kPlotHeight - kPlotHeight * std::clamp(a, 0.0, 280.0) / 280.0, 1);
    };
    for (const int mark : {0, 128, 255}) {
        svg << "<line x1=\"" << kLeftMargin << "\" x2=\"" << kLeftMargin + kPlotWidth << "\" y1=\""
            << y(mark) << "\" y2=\"" << y(mark) << "\" stroke=\"#2c323c\"/><text x=\""
            << kLeftMargin - 3 << "\" y=\"" << y(mark) << "\" dy=\"3\" class=\"mark\" "
            << "text-anchor=\"end\">" << mark << "</text>";
    }
    // Ticks 1, 2 or 5 times a power of ten of milliseconds, four to ten of them.
    const double spanMs = span * 1000;
    // For a span of 0.5 s, a sixth is 83.3 ms and the power of ten below it 10; 10, 20 and 50 fall
    // short, so the tick becomes 100 ms.
    double tick = std::pow(10.0, std::floor(std::log10(spanMs / 6)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * tick >= spanMs / 6) {
            tick *= m;
            break;
        }
    }
    // The small slack keeps the last tick when repeated addition overshoots the span by a rounding
    // error.
    for (double ms = 0; ms <= spanMs + 1e-6; ms += tick) {
        svg << "<line x1=\"" << x(ms / 1000) << "\" x2=\"" << x(ms / 1000) << "\" y1=\""
            << 2 + kPlotHeight << "\" y2=\"" << 5 + kPlotHeight
            << "\" stroke=\"#5a616b\"/><text x=\"" << x(ms / 1000) << "\" y=\""
            << kPlotHeight + kBottomMargin << "\" class=\"mark\" "
            << "text-anchor=\"middle\">" << FixedNumber(ms, 0) << "</text>";
    }
    // Returning here also guards steps.back() below, which needs a step.
    if (steps.empty() || PeakAmplitude(steps) == 0) {
        svg << "<text x=\"" << kLeftMargin + 8 << "\" y=\"" << kPlotHeight / 2 + 6
            << "\" fill=\"#8c929c\" font-size=\"12\">nothing plays</text></svg>";
        return svg.str();
    }
    svg << "<path class=\"commanded\" fill=\"#38c8b0\" d=\"M" << x(0) << " " << y(0);
    for (const WaveformStep& step : steps) {
        svg << " L" << x(step.start) << " " << y(step.amplitude) << " L" << x(step.end) << " "
            << y(step.amplitude);
    }
    svg << " L" << x(steps.back().end) << " " << y(0) << " Z\"/>";
    std::vector<int64_t> timings;
    std::vector<int32_t> amplitudes;
    vibration::StepsAsWaveform(steps, timings, amplitudes);
    const actuator::FeltEnvelope felt = actuator::SimulateFeltEnvelope(motor, timings, amplitudes);
    svg << "<polyline class=\"felt\" fill=\"none\" stroke=\"#ff9d4d\" stroke-width=\"1.6\" "
           "points=\""
        << x(0) << "," << y(0);
    // Sample i is drawn at the end of its interval, as the line already starts at time zero.
    // Without the break, later samples would pile up on the right edge, where x clamps them.
    for (size_t i = 0; i < felt.values.size(); ++i) {
        const double t = static_cast<double>(i + 1) * actuator::FeltEnvelope::kSampleMs / 1000;
        if (t > span) {
            break;
        }
        svg << " " << x(t) << "," << y(felt.values[i] * 255);
    }
    svg << "\"/>";
    if (vibration::StepsDuration(steps) > span + 1e-9) {
        svg << "<text x=\"" << kLeftMargin + kPlotWidth - 4 << "\" y=\"14\" fill=\"#d6d9de\" "
            << "font-size=\"11\" text-anchor=\"end\">goes on to "
            << FixedNumber(vibration::StepsDuration(steps) * 1000, 0) << " ms</text>";
    }
    svg << "</svg>";
    return svg.str();
}

}  // namespace vornik::report
