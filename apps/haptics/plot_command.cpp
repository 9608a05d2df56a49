// haptics plot: a picture of a material. Its vibration curve as the renderer gives it, the 5 ms
// waveform a player samples from it and the envelope a hand feels of that waveform on the motor;
// its texture curve with the samples a texture player keeps; its stiffness over the pressing
// depth. One SVG file, with axes and units, that any browser shows.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/haptics/command.h"
#include "apps/haptics/motor_flags.h"
#include "apps/haptics/pattern_input.h"
#include "apps/haptics/phone_session.h"
#include "apps/haptics/player_session.h"
#include "platform/actuator/felt_envelope.h"
#include "platform/engine/engine.h"
#include "platform/haptic_renderer/brask_wrapper.h"
#include "platform/log/log.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::tools {
namespace {

using haptic_renderer::BraskWrapper;
using playback::AMobileHapticsReader;
using playback::MobileHapticsVibration;

// Turns one file, a material or a pattern, into a stack of chart panels and writes them as a
// single SVG. Run reads the flags, then fills a list of Panel values: a pattern gives at most a
// vibration panel, while a material goes through a woken player and AddMaterialPanels. Curve and
// Staircase turn renderer callbacks and sampled arrays into points whose y is a fraction of full
// scale, and DrawPanel alone maps these to pixels. The output file is opened only once the panels
// exist, so a rejected input leaves an earlier picture untouched.
const std::string kUsage =
    std::string(
        "usage: haptics plot FILE --svg OUT [motor flags]\n\n"
        "Draws the material into the SVG file OUT: the vibration curve (amplitude 0..255\n"
        "over milliseconds) with the 5 ms waveform a player samples and the envelope the\n"
        "phone's motor makes of it; the texture curve over its length with the samples a\n"
        "texture player keeps; the stiffness over the pressing depth 0..1. A curve the\n"
        "material does not have is left out.\n\n") +
    std::string(kPhoneFlagUsage) + std::string(kMotorFlagsUsage) +
    "\nExit 1 when the renderer rejects the file or cannot be loaded, 2 for a usage error or a\n"
    "file that cannot be read or written.\n";

constexpr double kWidth = 760, kPanelHeight = 220, kLeft = 56, kRight = 16, kTop = 34, kBottom = 40;

struct Series {
    std::vector<std::pair<double, double>> points;  // (x in the panel's unit, y 0..1)
    std::string colour;
    std::string label;
    bool steps = false;  // drawn as a staircase: each value held until the next point
    double width = 1.5;
};

// xMax must be above zero, since DrawPanel divides by it and takes its tick spacing from it. The
// texts go into the SVG unescaped, so they must hold no & or <.
struct Panel {
    std::string title;
    std::string xUnit;
    double xMax = 1;
    std::string yLabel;
    double yScale = 255;  // what y = 1 reads on the axis
    std::vector<Series> series;
};

// Two decimals at most, without trailing zeros: 0.50 becomes 0.5 and 250.00 becomes 250. The point
// stops the first loop, so the zeros of a whole number survive.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (s.ends_with('0')) {
        s.pop_back();
    }
    if (s.ends_with('.')) {
        s.pop_back();
    }
    return s;
}

// Tick spacing of 1, 2 or 5 times a power of ten giving four to ten ticks.
double TickStep(double span) {
    // For a span of 300, raw is 50 and power 10; 10 and 20 are too small, so the step is 50. A
    // span of zero would give a step of zero, and the tick loop in DrawPanel would never advance.
    const double raw = span / 6;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) {
            return m * power;
        }
    }
    return 10 * power;
}

void DrawPanel(std::ostream& svg, const Panel& panel, double top) {
    const double plotW = kWidth - kLeft - kRight, plotH = kPanelHeight - kTop - kBottom;
    const double x0 = kLeft, y0 = top + kTop;
    auto X = [&](double x) { return x0 + plotW * std::clamp(x / panel.xMax, 0.0, 1.0); };
    // Full height stands for 1.2, not 1, which leaves room for values a little over full scale. On
    // the 146 pixel plot y = 1 lies about 24 pixels below the frame's top, and anything above 1.2
    // is drawn along the top edge.
    auto Y = [&](double y) { return y0 + plotH * (1 - std::clamp(y, 0.0, 1.2) / 1.2); };
    svg << "<text x=\"" << x0 << "\" y=\"" << top + 20 << "\" class=\"title\">" << panel.title
        << "</text>\n";
    svg << "<rect x=\"" << x0 << "\" y=\"" << y0 << "\" width=\"" << plotW << "\" height=\""
        << plotH << "\" class=\"frame\"/>\n";
    const double step = TickStep(panel.xMax);
    // The slack of a millionth of a step keeps the tick at xMax when repeated addition has carried
    // x slightly past it.
    for (double x = 0; x <= panel.xMax + step * 1e-6; x += step) {
        svg << "<line x1=\"" << X(x) << "\" y1=\"" << y0 << "\" x2=\"" << X(x) << "\" y2=\""
            << y0 + plotH << "\" class=\"grid\"/><text x=\"" << X(x) << "\" y=\"" << y0 + plotH + 14
            << "\" class=\"tick\" text-anchor=\"middle\">" << Number(x) << "</text>\n";
    }
    // Amplitudes read best on the byte's own marks; other scales in quarters.
    const std::vector<double> marks = panel.yScale == 255
                                          ? std::vector<double>{0, 64, 128, 192, 255}
                                          : std::vector<double>{0, 0.25, 0.5, 0.75, 1};
    for (const double mark : marks) {
        const double y = Y(mark / panel.yScale);
        svg << "<line x1=\"" << x0 << "\" y1=\"" << y << "\" x2=\"" << x0 + plotW << "\" y2=\"" << y
            << "\" class=\"grid\"/><text x=\"" << x0 - 6 << "\" y=\"" << y + 4
            << "\" class=\"tick\" text-anchor=\"end\">" << Number(mark) << "</text>\n";
    }
    svg << "<text x=\"" << x0 + plotW / 2 << "\" y=\"" << y0 + plotH + 32
        << "\" class=\"axis\" text-anchor=\"middle\">" << panel.xUnit << "</text>\n";
    svg << "<text transform=\"translate(14," << y0 + plotH / 2 << ") rotate(-90)\" class=\"axis\" "
        << "text-anchor=\"middle\">" << panel.yLabel << "</text>\n";
    // Laid out from the right edge leftwards over the reversed list, so the entries read left to
    // right in drawing order. An entry takes a 14 pixel line, an estimated 7 pixels per byte of
    // label and 18 of spacing: "samples" needs 14 + 49 + 18 = 81.
    double legendX = x0 + plotW;
    for (auto it = panel.series.rbegin(); it != panel.series.rend(); ++it) {
        legendX -= 14 + 7.0 * static_cast<double>(it->label.size()) + 18;
        svg << "<line x1=\"" << legendX << "\" y1=\"" << top + 16 << "\" x2=\"" << legendX + 14
            << "\" y2=\"" << top + 16 << "\" stroke=\"" << it->colour << "\" stroke-width=\"3\"/>"
            << "<text x=\"" << legendX + 18 << "\" y=\"" << top + 20 << "\" class=\"tick\">"
            << it->label << "</text>\n";
    }
    for (const Series& series : panel.series) {
        std::ostringstream path;
        for (size_t i = 0; i < series.points.size(); ++i) {
            const auto [x, y] = series.points[i];
            if (i == 0) {
                path << "M" << X(x) << "," << Y(y);
            } else if (series.steps) {
                // Across first, then up or down; the other order would show each value one step
                // too early.
                path << " H" << X(x) << " V" << Y(y);
            } else {
                path << " L" << X(x) << "," << Y(y);
            }
        }
        svg << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\"" << series.colour
            << "\" stroke-width=\"" << series.width << "\"/>\n";
    }
}

// The renderer's curve at `count` + 1 evenly spaced positions over 0..length.
template <typename Get>
std::vector<std::pair<double, double>> Curve(Get get, double length, int count, double xPerUnit) {
    // Positions are worked out in the renderer's unit and scaled by xPerUnit only for the plot:
    // length 0.5, count 500 and xPerUnit 1000 ask at steps of 0.001 and store x in steps of 1 ms.
    // Deriving each position from i keeps rounding errors from adding up.
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= count; ++i) {
        const double at = length * i / count;
        points.emplace_back(at * xPerUnit, std::clamp(get(static_cast<float>(at)), 0.0f, 1.0f));
    }
    return points;
}

// A sampled array of two equal entries per 5 ms step as a staircase over `unitPerStep` each.
std::vector<std::pair<double, double>> Staircase(const std::vector<std::int32_t>& pairs,
                                                 double unitPerStep) {
    std::vector<std::pair<double, double>> points;
    for (size_t k = 0; 2 * k < pairs.size(); ++k) {
        points.emplace_back(static_cast<double>(k) * unitPerStep, pairs[2 * k] / 255.0);
    }
    // Closes the staircase: without a repeat of the last value one step further on, the final step
    // would have no width. {200, 200, 100, 100} at 5 per step gives (0, 0.78), (5, 0.39) and (10,
    // 0.39).
    if (!points.empty()) {
        points.emplace_back(static_cast<double>(points.size()) * unitPerStep, points.back().second);
    }
    return points;
}

// A loaded material's panels: its vibration (the renderer's curve, the waveform and the felt
// envelope), its texture and its stiffness, for those it has.
template <typename VibrationPanel>
void AddMaterialPanels(const AMobileHapticsReader::MaterialInfos& infos,
                       const VibrationPanel& vibrationPanel, std::vector<Panel>& panels) {
    const std::int32_t id = infos.id;
    if (infos.vibrationLength > 0) {
        Panel panel = vibrationPanel(*infos.timePattern, *infos.pattern);
        // One sample per millisecond, as vibrationLength is in seconds: 0.5 gives 500 intervals.
        // The limits keep a very short curve from becoming coarse and a long one from swelling the
        // file; 10 s is drawn in 4000 intervals of 2.5 ms.
        const int samples = std::clamp(static_cast<int>(infos.vibrationLength * 1000), 50, 4000);
        // Put in front so that it is painted first and the waveform and envelope lie over it.
        panel.series.insert(panel.series.begin(),
                            {Curve([&](float t) { return BraskWrapper::GetVibrationAmp(id, t); },
                                   infos.vibrationLength, samples, 1000.0),
                             "#9aa5b1", "renderer's curve", false, 1.2});
        panels.push_back(panel);
    }
    if (infos.textureLength > 0) {
        const double length = infos.textureLength;
        Panel panel{"Texture", "distance (texture units)", length, "amplitude (0..255)", 255, {}};
        panel.series.push_back(
            {Curve([&](float d) { return BraskWrapper::GetTextureAmp(id, d); }, length, 1000, 1.0),
             "#9aa5b1", "renderer's curve", false, 1.2});
        panel.series.push_back({Staircase(*infos.globalPattern,
                                          static_cast<double>(AMobileHapticsReader::PATTERN_STEP)),
                                "#1f9d55", "samples", true, 1.8});
        panels.push_back(panel);
    }
    // Unlike the two above, this curve is not judged by a length: the whole depth range is sampled
    // at 201 points, and the panel is left out when none of them is above zero.
    const auto stiffness =
        Curve([&](float d) { return BraskWrapper::GetStiffnessAmp(id, d); }, 1.0, 200, 1.0);
    if (std::any_of(stiffness.begin(), stiffness.end(),
                    [](const auto& p) { return p.second > 0; })) {
        panels.push_back({"Stiffness",
                          "pressing depth (0..1)",
                          1.0,
                          "stiffness (0..1)",
                          1.0,
                          {{stiffness, "#8e44ad", "stiffness", false, 2.0}}});
    }
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::string svgPath;
    actuator::ActuatorProfile motor;
    bool driveGiven = false;
    try {
        // The phone's motor is the starting point and is looked up before the loop, so motor flags
        // adjust it wherever they stand in relation to the phone flag. The loop then only steps
        // over the phone flag.
        motor = ChosenPhone(args).motor;
        for (size_t i = 0; i < args.size();) {
            if (SkipPhoneFlag(args, i) || ParseMotorFlag(args, i, motor, driveGiven)) {
                continue;
            }
            // The loop header does not advance i: the helpers and ValueOf have to move it past
            // what they read, and a plain word moves it by one.
            if (args[i] == "--svg") {
                svgPath = ValueOf(args, i);
            } else if (args[i].starts_with("--")) {
                throw UsageError("unknown argument '" + args[i] + "'");
            } else {
                files.push_back(args[i++]);
            }
        }
        if (files.size() != 1) {
            throw UsageError(files.empty() ? "FILE is required" : "one FILE only");
        }
        if (svgPath.empty()) {
            throw UsageError("--svg OUT is required");
        }
    } catch (const std::invalid_argument& error) {
        err << "haptics plot: " << error.what() << "\n(see haptics plot --help)\n";
        return 2;
    }
    FinishMotorFlags(motor, driveGiven);
    std::vector<Panel> panels;
    // The waveform a player (or a pattern's rendering) hands the bridge, with the envelope it is
    // felt as, over the time it lasts and its ring-down.
    const auto vibrationPanel = [&](const std::vector<std::int64_t>& timings,
                                    const std::vector<std::int32_t>& waveform) {
        const auto felt = actuator::SimulateFeltEnvelope(motor, timings, waveform);
        // The lower bound of 10 ms keeps the span given to TickStep above zero when the simulated
        // envelope is very short or empty.
        Panel panel{"Vibration",
                    "time (ms)",
                    std::max(10.0, static_cast<double>(felt.DurationMs())),
                    "amplitude (0..255)",
                    255,
                    {}};
        panel.series.push_back({Staircase(waveform, 5.0), "#1f6fd1", "5 ms waveform", true, 1.8});
        std::vector<std::pair<double, double>> envelope;
        for (size_t i = 0; i < felt.values.size(); ++i) {
            // Value i is placed at the end of its sample interval, so the first one is at
            // kSampleMs and not at 0.
            envelope.emplace_back(static_cast<double>(i + 1) * actuator::FeltEnvelope::kSampleMs,
                                  felt.values[i]);
        }
        panel.series.push_back({envelope, "#e0662b", "felt on the motor", false, 2.0});
        return panel;
    };
    if (IsPatternFile(files[0])) {
        // A pattern is drawn as haptics ahap --play renders and plays it.
        const RenderedPatternFile read = RenderPatternFile(files[0]);
        for (const std::string& problem : read.problems) {
            err << files[0] << ": " << problem << "\n";
        }
        if (!read.rendered) {
            err << "haptics plot: " << files[0] << ": the pattern cannot be played\n";
            return 1;
        }
        if (!read.rendered->amplitudes.empty()) {
            panels.push_back(vibrationPanel(read.rendered->Timings(), read.rendered->Waveform()));
        }
    } else {
        std::vector<haptic_renderer::TextAssetRef> materials;
        if (const auto failed = PrepareMaterials("haptics plot", files, false, materials, err)) {
            return *failed;
        }
        const log::Capture captured;
        engine::Engine engine;
        const auto& player = WakePlayer<MobileHapticsVibration>(engine, materials);
        AMobileHapticsReader::MaterialInfos infos;
        if (!player.GetMaterialInfos(0, infos)) {
            err << "haptics plot: " << files[0] << ": " << RejectedText() << "\n";
            return 1;
        }
        // Called while the engine and its player still exist, since the curves are asked of the
        // renderer by the material's id. The panels keep their own points, so they can be drawn
        // after this block.
        AddMaterialPanels(infos, vibrationPanel, panels);
    }

    std::ofstream svg(svgPath, std::ios::binary | std::ios::trunc);
    const double height = std::max<size_t>(1, panels.size()) * kPanelHeight + 30;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << height << "\" viewBox=\"0 0 " << kWidth << " " << height
        << "\" font-family=\"sans-serif\">\n"
        << "<style>.title{font-size:15px;font-weight:bold}.tick{font-size:11px;fill:#444}"
           ".axis{font-size:12px;fill:#222}.frame{fill:#fff;stroke:#888}.grid{stroke:#e4e4e4}"
           "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#fafafa\"/>\n";
    std::string name;
    // The name is the caller's text and lands between tags, where &, < and > could break the
    // markup; quotes do no harm there.
    for (const char c : files[0]) {
        name += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    svg << "<text x=\"" << kLeft << "\" y=\"20\" font-size=\"13\" fill=\"#555\">" << name
        << " — motor " << actuator::MotorText(motor) << "</text>\n";
    if (panels.empty()) {
        svg << "<text x=\"" << kLeft
            << "\" y=\"50\">no vibration, texture or stiffness curve</text>\n";
    }
    for (size_t i = 0; i < panels.size(); ++i) {
        DrawPanel(svg, panels[i], 30 + static_cast<double>(i) * kPanelHeight);
    }
    svg << "</svg>\n";
    // Closing flushes the file, so the one test after it covers a path that could not be opened as
    // well as a failed write. Until then, writes to a failed stream do nothing.
    svg.close();
    if (!svg) {
        err << "haptics plot: cannot write " << svgPath << "\n";
        return 2;
    }
    out << "wrote " << svgPath << " (" << panels.size()
        << (panels.size() == 1 ? " panel" : " panels") << ")\n";
    return 0;
}

// Has to stay below kUsage: both are set up during static initialisation, which follows the order
// of definition within a file.
const RegisterCommand registered({"plot",
                                  "draw a material's curves, waveform and felt envelope as SVG",
                                  kUsage, Run});

}  // namespace
}  // namespace vornik::tools
