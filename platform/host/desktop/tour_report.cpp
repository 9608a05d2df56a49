/*
 * Turns the trace of a tour, one JSON object a line, into an HTML page that shows each vibration
 * as the tour's phone played it and as other phones would. Reading carries the current page, the
 * pressed control and the announced play from line to line, and yields vibrations plus a list of
 * problems. Writing folds similar neighbours into rows, replays the first of each row through the
 * bridge on a simulated device per phone, and totals the results by material. HTML is written only
 * after all rows are built, because the pictures share one time scale that depends on the longest
 * of them. The rows point into the report's vibrations, so these must stay unchanged meanwhile.
 */
#include "platform/host/desktop/tour_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/actuator/felt_envelope.h"
#include "platform/actuator/waveform_warnings.h"
#include "platform/host/desktop/phone_profile.h"
#include "platform/java/android_members.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::desktop {
namespace {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// Works byte by byte, so UTF-8 text passes through unchanged. Single quotes are not replaced, so
// an attribute that holds escaped text has to be in double quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The buffer bounds the result: snprintf cuts anything longer than 63 characters. Number(250, 0)
// gives "250" and Number(0.5, 2) gives "0.50".
std::string Number(double value, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string ProfileText(const java::DeviceProfile& profile) {
    std::string text = "API " + std::to_string(profile.apiLevel);
    if (!profile.vibratorPresent) {
        return text + ", no vibrator";
    }
    return text + (profile.amplitudeControl ? ", amplitude control" : ", no amplitude control");
}

// The steps of a request as a phone with amplitude control plays it; for the tour's own column.
std::vector<WaveformStep> StepsOfTrace(const TracedVibration& v) {
    std::vector<WaveformStep> steps;
    // A legacy buzz carries a duration and no timings, so it becomes a single step at full
    // strength.
    if (v.path == BridgePath::LegacyBuzz) {
        steps.push_back({0, static_cast<double>(v.legacyMilliseconds) / 1000.0, 255});
        return steps;
    }
    double at = 0;
    for (size_t i = 0; i < v.timings.size(); ++i) {
        // An empty entry takes no time but still counts in the index, which keeps the off/on
        // alternation right: timings {0, 40} without amplitudes give one step at 255 from 0 to
        // 0.04 s.
        if (v.timings[i] <= 0) {
            continue;
        }
        const double length = static_cast<double>(v.timings[i]) / 1000.0;
        int amplitude = 255;  // a timing-only waveform: odd steps on at the default strength
        if (v.amplitudes) {
            // An entry beyond the end of the amplitudes counts as 0, and values outside 0..255 are
            // clamped.
            amplitude = std::clamp(i < v.amplitudes->size() ? (*v.amplitudes)[i] : 0, 0, 255);
        } else {
            amplitude = i % 2 == 1 ? 255 : 0;
        }
        // Neighbours of equal strength become one step: timings {10, 20, 30} with amplitudes {100,
        // 100, 0} give 100 until 0.03 s, then 0 until 0.06 s.
        if (!steps.empty() && steps.back().amplitude == amplitude) {
            steps.back().end = at + length;
        } else {
            steps.push_back({at, at + length, amplitude});
        }
        at += length;
    }
    // The repeat index plays no part here, so a repeating waveform appears as one pass.
    return steps;
}

// "page 2: Sliders" from {"event":"page","index":1,"name":"SlidersPage","title":"Sliders"}, as
// much of it as the line has.
std::string PageName(const nlohmann::json& line) {
    std::string label;
    for (const char* key : {"title", "name"}) {
        // An empty title is passed over, so the name can still serve as the label.
        if (line.contains(key) && line[key].is_string() && !line[key].get<std::string>().empty()) {
            label = line[key].get<std::string>();
            break;
        }
    }
    // Pages count from 0; a negative or absurd index says nothing about which page it was.
    constexpr uint64_t kMostPages = 1'000'000;
    if (!line.contains("index") || !line["index"].is_number_unsigned() ||
        line["index"].get<uint64_t>() >= kMostPages) {
        // Without a usable index the label stands alone, and without a label too the place is just
        // "a page".
        return label.empty() ? std::string("a page") : label;
    }
    const std::string page = "page " + std::to_string(line["index"].get<uint64_t>() + 1);
    return label.empty() ? page : page + ": " + label;
}

// A field the reader cannot use; its message names the field.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether a value is a whole number within T's range. The JSON library's own conversion would
// truncate fractions and wrap (or, from a huge floating-point value, be undefined).
template <typename T>
bool Fits(const nlohmann::json& value) {
    // Unsigned values go first because is_number_integer() is true for them as well, and one above
    // the int64_t maximum would wrap to a negative number in the signed comparison below.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    }
    // Floating-point values are not integers to the library, so even 3.0 is refused.
    return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<T>::min() &&
           value.get<int64_t>() <= std::numeric_limits<T>::max();
}

// Checks the range before it converts, so the detour through int64_t loses nothing for the signed
// 32-bit and 64-bit types used here. The size of T otherwise only picks the wording of the
// message.
template <typename T>
T WholeNumber(const nlohmann::json& value, const std::string& name) {
    if (!Fits<T>(value)) {
        // The replace handler keeps dump() from throwing on text that is not valid UTF-8, so the
        // caller gets a BadField.
        throw BadField(name + " is " +
                       value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       ", not a whole number in the range of a " + (sizeof(T) == 4 ? "32" : "64") +
                       "-bit integer");
    }
    return static_cast<T>(value.get<int64_t>());
}

// One unusable element rejects the whole array. The error names it by position, as in
// "timings[2]", since the name is built up before each element is converted.
template <typename T>
std::vector<T> WholeNumbers(const nlohmann::json& value, const std::string& name) {
    if (!value.is_array()) {
        throw BadField(name + " is not an array");
    }
    std::vector<T> numbers;
    numbers.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        numbers.push_back(WholeNumber<T>(value[i], name + "[" + std::to_string(i) + "]"));
    }
    return numbers;
}

}  // namespace

// Each line first updates what is known of the place, the control and the announced play, and only
// then, if it is a call that starts a vibration, becomes an entry. A line that cannot be used adds
// a problem and reading goes on with the next.
TraceReading ReadTrace(std::istream& trace) {
    TraceReading reading;
    std::string text;
    size_t number = 0;
    std::string where;
    // The control under the last press: a vibration is its control's while the finger is down
    // and for a moment after it lifts (a click plays on release).
    struct Press {
        std::string target;
        std::optional<double> released;
    };
    std::optional<Press> control;
    constexpr double kAfterRelease = 0.5;  // seconds
    // The last play line, waiting for the call it announced.
    struct Play {
        std::string player, material, file, kind;
    };
    std::optional<Play> play;
    while (std::getline(trace, text)) {
        ++number;
        // Blank lines are left out of reading.lines but still advance `number`, so the line
        // numbers in problems and vibrations match the file.
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        ++reading.lines;
        const auto problem = [&](const std::string& what) {
            reading.problems.push_back("line " + std::to_string(number) + ": " + what);
        };
        nlohmann::json line;
        try {
            line = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& error) {
            problem(std::string("not JSON (") + error.what() + ")");
            continue;
        }
        if (!line.is_object()) {
            problem("not a JSON object");
            continue;
        }
        // Where the tour is: the scene last loaded, or the page last shown.
        const std::string event = line.contains("event") && line["event"].is_string()
                                      ? line["event"].get<std::string>()
                                      : std::string();
        // From here to the end of the loop body `text` is this helper, which hides the raw line of
        // the same name. It gives an empty string for a field that is absent or not a string.
        const auto text = [&](const char* key) {
            return line.contains(key) && line[key].is_string() ? line[key].get<std::string>()
                                                               : std::string();
        };
        // The line's time; a line without one counts as at the release, so as the control's.
        const bool timed = line.contains("t") && line["t"].is_number();
        const double at = timed ? line["t"].get<double>() : 0.0;
        if (event == "page") {
            where = PageName(line);
            // A new page or scene forgets the press, so a vibration there is not credited to a
            // control on the previous one.
            control.reset();
        } else if (event == "scene" && line.contains("name") && line["name"].is_string()) {
            where = line["name"].get<std::string>();
            control.reset();
        } else if (event == "input" && text("action") == "press") {
            // A new press replaces the last one and counts as held until its release line comes.
            control = Press{text("target"), std::nullopt};
        } else if (event == "input" && text("action") == "release" && control) {
            control->released = at;
        } else if (event == "play") {
            // Missing fields become empty strings. A second play line before any call replaces the
            // first.
            play = {text("player"), text("material"), text("file"), text("kind")};
        }
        if (!line.contains("call") || !line["call"].is_string()) {
            continue;  // log lines, status changes and the like
        }
        const std::string call = line["call"].get<std::string>();
        // Other calls leave before the exchange below, so they do not use up the waiting play
        // line.
        if (call != "createWaveform" && call != "vibrate") {
            continue;
        }
        // A play line announces the next call that starts a vibration, whether it plays or not.
        const std::optional<Play> announced = std::exchange(play, std::nullopt);
        if (line.contains("error")) {
            continue;  // it threw: nothing played
        }
        TracedVibration v;
        v.line = number;
        v.where = where;
        // With a release at 3.0 s, a vibration at 3.4 s still belongs to the control and one at
        // 3.6 s does not. While the control is held there is no limit.
        if (control && (!control->released || !timed || at - *control->released <= kAfterRelease)) {
            v.control = control->target;
        }
        if (announced) {
            v.player = announced->player;
            v.material = announced->material;
            v.materialFile = announced->file;
            v.kind = announced->kind;
        }
        try {
            // There is no break here, so "time" wins when a line has both.
            for (const char* key : {"t", "time"}) {
                if (line.contains(key) && line[key].is_number()) {
                    v.time = line[key].get<double>();
                }
            }
            if (line.contains("frame") && Fits<int64_t>(line["frame"])) {
                v.frame = line["frame"].get<int64_t>();
            }
            // A place named on the call line itself overrides the one tracked from earlier lines;
            // the first of these keys that holds a string is taken.
            for (const char* key : {"page", "scene", "where"}) {
                if (line.contains(key) && line[key].is_string()) {
                    v.where = line[key].get<std::string>();
                    break;
                }
            }
            if (call == "vibrate") {
                if (!line.contains("milliseconds")) {
                    continue;  // the effect's vibrate: its waveform came on the line before
                }
                v.path = BridgePath::LegacyBuzz;
                v.legacyMilliseconds = WholeNumber<int64_t>(line["milliseconds"], "milliseconds");
            } else {
                if (!line.contains("timings")) {
                    // Thrown to the handler below, so a missing field is reported like one of the
                    // wrong kind.
                    throw BadField("timings is missing");
                }
                v.timings = WholeNumbers<int64_t>(line["timings"], "timings");
                // The path follows from the presence of the field alone: an empty amplitudes array
                // still counts as the amplitude path.
                if (line.contains("amplitudes")) {
                    v.amplitudes = WholeNumbers<int32_t>(line["amplitudes"], "amplitudes");
                    v.path = BridgePath::Amplitudes;
                } else {
                    v.path = BridgePath::OnOff;
                }
                if (line.contains("repeat")) {
                    v.repeat = WholeNumber<int32_t>(line["repeat"], "repeat");
                }
            }
        } catch (const BadField& error) {
            problem(call + " with a field of the wrong kind (" + error.what() + ")");
            // The vibration is appended only after all its fields are read, so a half-filled one
            // is dropped here.
            continue;
        }
        reading.vibrations.push_back(std::move(v));
    }
    return reading;
}

// The window's presets, so the report and the monitor name the same phones.
std::vector<ComparedPhone> ComparedPhones() {
    std::vector<ComparedPhone> phones;
    for (const PhoneProfile& preset : PhoneProfiles()) {
        const java::DeviceProfile& device = preset.device;
        const std::string api = "(API " + std::to_string(device.apiLevel) + ")";
        // The API level is tested first, so an old phone is named by its level even if it also
        // lacks amplitude control. Presets that pass both tests get no column.
        if (device.apiLevel < java::android::kVibrationEffectApi) {
            phones.push_back({"Below API 26 " + api, device});
        } else if (!device.amplitudeControl) {
            phones.push_back({"No amplitude control " + api, device});
        }
    }
    return phones;
}

// Replays one request through the real bridge against a simulated phone, and returns the path the
// bridge chose and the steps the device recorded. Each call uses a new device, so replays do not
// share a recording.
PhonePlay PlayOn(const TracedVibration& vibration, const java::DeviceProfile& profile) {
    PhonePlay play;
    // The clock stands still at 0, so the replay does not depend on when it is run.
    java::SimulatedDevice device(profile, [] { return 0.0; });
    device.AddListener([&](const java::DeviceCall& call) {
        if (const BridgePath path = PathOf(call); path != BridgePath::None) {
            // If the bridge makes several calls that map to a path, the last one stays.
            play.path = path;
        }
    });
    const log::Capture quiet;  // the bridge's warnings are the point of the replay, not news
    // Reset before and after the replay, so that state the bridge keeps for one phone does not
    // reach the next replay or whatever uses the bridge afterwards.
    Bridge::ResetForTests();
    {
        // The simulated runtime stays installed until this block ends, so the replay, the reading
        // of its steps and the second reset all run with it in place.
        const java::ScopedJavaRuntime installed(&device);
        std::vector<int64_t> timings = vibration.timings;
        if (vibration.path == BridgePath::LegacyBuzz) {
            // The tour's phone was itself below API 26: the request is lost; replay the buzz.
            timings = {0, vibration.legacyMilliseconds};
        }
        // A copy, because the bridge takes a span of mutable values and the vibration is const.
        std::optional<std::vector<int32_t>> amplitudes = vibration.amplitudes;
        try {
            if (amplitudes) {
                Bridge::Vibrate(timings, std::span<int32_t>(*amplitudes), vibration.repeat, false);
            } else {
                Bridge::Vibrate(timings, std::nullopt, vibration.repeat, false);
            }
        } catch (const std::exception&) {
            // A request the phone refuses plays nothing; the empty picture says so.
        }
        play.steps = PlayedSteps(device);
        Bridge::ResetForTests();
    }
    return play;
}

std::string WaveformSvg(const std::vector<WaveformStep>& steps, double span, int width,
                        int height) {
    // Keeps the division by span in x() from dividing by zero when the caller passes 0.
    span = std::max(span, 0.001);
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">";
    svg << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#14181e\"/>";
    for (int line = 1; line < 4; ++line) {
        svg << "<line x1=\"0\" x2=\"" << width << "\" y1=\"" << height * line / 4 << "\" y2=\""
            << height * line / 4 << "\" stroke=\"#2c323c\"/>";
    }
    // One closed path: the step outline over the baseline.
    const auto x = [&](double t) { return Number(t / span * width, 2); };
    // Leaves 2 pixels free at the top and bottom. With a height of 72, amplitude 255 lies at 2,
    // 128 at 35.87 and 0 at 70.
    const auto y = [&](int a) { return Number(height - 2 - (height - 4) * a / 255.0, 2); };
    if (!steps.empty()) {
        svg << "<path fill=\"#38c8b0\" d=\"M0 " << y(0);
        // Two points per step, at its start and its end, draw the flat top; the line on to the
        // next step's start makes the vertical edge.
        for (const WaveformStep& step : steps) {
            svg << " L" << x(step.start) << " " << y(step.amplitude) << " L" << x(step.end) << " "
                << y(step.amplitude);
        }
        svg << " L" << x(steps.back().end) << " " << y(0) << " Z\"/>";
    } else {
        svg << "<text x=\"8\" y=\"" << height / 2 + 4
            << "\" fill=\"#8c929c\" font-size=\"12\" font-family=\"sans-serif\">nothing "
               "plays</text>";
    }
    svg << "</svg>";
    return svg.str();
}

namespace {

// Widths of a picture, in pixels: the plot and the margins for its amplitude and time labels.
constexpr int kPlotWidth = 250, kPlotHeight = 72, kLeftMargin = 30, kBottomMargin = 16;
// The longest stretch one picture spans; a longer vibration is cut there, and says so.
constexpr double kLongestSpan = 2.0;
// Two vibrations in a row are one row with a count when they come from the same control, player
// and material and their lengths differ by at most a step.
constexpr double kFoldLength = 0.005;

// Gives 0 for no steps as well as for steps that are all off, so callers can test for silence with
// one comparison.
int Peak(const std::vector<WaveformStep>& steps) {
    int peak = 0;
    for (const WaveformStep& step : steps) {
        peak = std::max(peak, step.amplitude);
    }
    return peak;
}

// A picture of a waveform on the page's shared scale: the commanded steps filled, the envelope the
// motor makes of them as a line over them, amplitude marks 0/128/255 and time ticks in ms.
std::string RowPicture(const std::vector<WaveformStep>& steps, double span,
                       const actuator::ActuatorProfile& motor) {
    // The right margin leaves room for the last tick's label.
    const int width = kLeftMargin + kPlotWidth + 14, height = kPlotHeight + kBottomMargin + 4;
    std::ostringstream svg;
    svg << "<svg class=\"wave\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height << "\">";
    svg << "<rect x=\"" << kLeftMargin << "\" y=\"2\" width=\"" << kPlotWidth << "\" height=\""
        << kPlotHeight << "\" fill=\"#14181e\"/>";
    // Times past the span are clamped to the right edge, so a longer waveform ends there instead
    // of running out of the plot.
    const auto x = [&](double t) {
        return Number(kLeftMargin + std::clamp(t / span, 0.0, 1.0) * kPlotWidth, 1);
    };
    // The scale ends at 280 rather than 255, which leaves room above full strength for the felt
    // line. Amplitude 0 lies at 74, the plot's lower edge, and 255 at 8.4.
    const auto y = [&](double a) {
        return Number(2 + kPlotHeight - kPlotHeight * std::clamp(a, 0.0, 280.0) / 280.0, 1);
    };
    for (const int mark : {0, 128, 255}) {
        svg << "<line x1=\"" << kLeftMargin << "\" x2=\"" << kLeftMargin + kPlotWidth << "\" y1=\""
            << y(mark) << "\" y2=\"" << y(mark) << "\" stroke=\"#2c323c\"/><text x=\""
            << kLeftMargin - 3 << "\" y=\"" << y(mark) << "\" dy=\"3\" class=\"mark\" "
            << "text-anchor=\"end\">" << mark << "</text>";
    }
    // Ticks 1, 2 or 5 times a power of ten of milliseconds, four to ten of them.
    const double spanMs = span * 1000;
    // Starts from the power of ten at or below a sixth of the span and takes the first multiple
    // that reaches that sixth. For 250 ms the sixth is 41.7, the power is 10, and 5 times it is
    // enough: ticks at 0, 50, ... 250. The span must be above 0 for the logarithm.
    double tick = std::pow(10.0, std::floor(std::log10(spanMs / 6)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * tick >= spanMs / 6) {
            tick *= m;
            break;
        }
    }
    // The small allowance keeps the last tick when repeated adding of `tick` ends slightly above
    // the span.
    for (double ms = 0; ms <= spanMs + 1e-6; ms += tick) {
        svg << "<line x1=\"" << x(ms / 1000) << "\" x2=\"" << x(ms / 1000) << "\" y1=\""
            << 2 + kPlotHeight << "\" y2=\"" << 5 + kPlotHeight
            << "\" stroke=\"#5a616b\"/><text x=\"" << x(ms / 1000) << "\" y=\""
            << kPlotHeight + kBottomMargin << "\" class=\"mark\" "
            << "text-anchor=\"middle\">" << Number(ms, 0) << "</text>";
    }
    // Returning here also guards the steps.back() below, which needs at least one step.
    if (steps.empty() || Peak(steps) == 0) {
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
    // The motor model takes timings and amplitudes, not steps, so the steps are converted back
    // first.
    StepsAsWaveform(steps, timings, amplitudes);
    const actuator::FeltEnvelope felt = actuator::SimulateFeltEnvelope(motor, timings, amplitudes);
    svg << "<polyline class=\"felt\" fill=\"none\" stroke=\"#ff9d4d\" stroke-width=\"1.6\" "
           "points=\""
        << x(0) << "," << y(0);
    for (size_t i = 0; i < felt.values.size(); ++i) {
        // Sample i stands for the end of its interval, hence i + 1; the point for time 0 was
        // written with the start of the line.
        const double t = static_cast<double>(i + 1) * actuator::FeltEnvelope::kSampleMs / 1000;
        if (t > span) {
            break;
        }
        // Felt values are relative to full strength: 1 lands on the 255 mark, and anything above
        // about 1.1 is held at the top of the plot.
        svg << " " << x(t) << "," << y(felt.values[i] * 255);
    }
    svg << "\"/>";
    // The cut is decided on the whole duration, with an allowance so that a waveform exactly as
    // long as the span gets no note through rounding.
    if (StepsDuration(steps) > span + 1e-9) {
        svg << "<text x=\"" << kLeftMargin + kPlotWidth - 4 << "\" y=\"14\" fill=\"#d6d9de\" "
            << "font-size=\"11\" text-anchor=\"end\">goes on to "
            << Number(StepsDuration(steps) * 1000, 0) << " ms</text>";
    }
    svg << "</svg>";
    return svg.str();
}

// One row of the page: a vibration, or a run of near-identical ones.
struct Row {
    // Points into the report's vibrations and does not own them.
    const TracedVibration* first = nullptr;
    size_t count = 0;
    // The bounds start the wrong way round, so the first vibration counted sets both.
    int lowestPeak = 255, highestPeak = 0;
    std::vector<WaveformStep> own;
    std::vector<PhonePlay> plays;  // one per compared phone, for the first of the run
    std::vector<std::string> warnings;
};

// A stretch of consecutive vibrations at one place. Coming back to a page later opens a new group,
// and `vibrations` counts the vibrations themselves, not the folded rows.
struct PageGroup {
    std::string where;
    std::vector<Row> rows;
    size_t vibrations = 0;
};

// Compares with the first of the run, not the latest, so lengths cannot drift: after 100 ms, 104
// ms joins the row, but 108 ms is 8 ms away from the first and starts a new one. Peaks are not
// compared; the row records their range instead.
bool Alike(const Row& row, const TracedVibration& v, const std::vector<WaveformStep>& steps) {
    const TracedVibration& f = *row.first;
    return f.where == v.where && f.player == v.player && f.material == v.material &&
           f.kind == v.kind && f.control == v.control && f.path == v.path &&
           std::abs(StepsDuration(row.own) - StepsDuration(steps)) <= kFoldLength + 1e-9;
}

// Why a phone plays nothing of a request that the tour's phone felt.
std::string SilentNote(const ComparedPhone& phone, const PhonePlay& play) {
    // The on/off path means the request did reach the vibrator, so the amplitudes explain the
    // silence. For the other paths only the phone is named.
    if (play.path == BridgePath::OnOff) {
        return "silent on a phone without amplitude control: every step is at or below 125";
    }
    return "silent on " + phone.name;
}

std::string MaterialLabel(const TracedVibration& v) {
    if (v.material.empty()) {
        return "(not named in the trace)";
    }
    return v.materialFile.empty() ? v.material : v.material + " (" + v.materialFile + ")";
}

// The last part of an object path, which is what the scene calls the player.
std::string ShortPath(const std::string& path) {
    // Keeps the last two parts when there are at least three: "Canvas/Panel/Button" gives
    // "Panel/Button". With fewer slashes, or only a leading one, the whole path is returned.
    const size_t slash = path.rfind('/');
    const size_t before =
        slash == std::string::npos || slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
    return before == std::string::npos ? path : path.substr(before + 1);
}

// The reason at the end of a message ("...: Corrupted material"), by which like errors are known.
std::string Reason(const std::string& message) {
    // The last ": " counts, so "Slider: load: Corrupted material" gives "Corrupted material". A
    // message without one is its own reason.
    const size_t colon = message.rfind(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

// Messages with the errors they caused folded under them: a message whose reason is one an earlier
// message already gave, and every "Corrupted material" after the renderer could not be loaded.
std::vector<std::pair<std::string, std::vector<std::string>>> FoldKnockOns(
    const std::vector<std::string>& messages) {
    std::vector<std::pair<std::string, std::vector<std::string>>> folded;
    // Holds positions in `folded` rather than pointers, since the vector may move its elements as
    // it grows.
    std::map<std::string, size_t> byReason;
    std::optional<size_t> rendererMissing;
    for (const std::string& message : messages) {
        // Tested before the reasons, so these messages go under the renderer's message even when
        // their own reason was already known.
        if (rendererMissing && message.find("Corrupted material") != std::string::npos) {
            folded[*rendererMissing].second.push_back(message);
            continue;
        }
        const auto known = byReason.find(Reason(message));
        if (known != byReason.end()) {
            folded[known->second].second.push_back(message);
            continue;
        }
        byReason.emplace(Reason(message), folded.size());
        if (message.find("renderer") != std::string::npos &&
            message.find("not available") != std::string::npos) {
            rendererMissing = folded.size();
        }
        // Order of first appearance is kept: "A: x", "B: y", "C: x" give A with C under it, then
        // B.
        folded.push_back({message, {}});
    }
    return folded;
}

// Writes nothing at all for an empty list, not even the heading. Messages are escaped here, so
// callers pass them raw.
void WriteProblems(std::ostream& out, const std::string& heading,
                   const std::vector<std::string>& messages) {
    if (messages.empty()) {
        return;
    }
    out << "<p>" << Escape(heading) << "</p><ul>";
    for (const auto& [first, knockOns] : FoldKnockOns(messages)) {
        out << "<li class=\"problem\">" << Escape(first);
        if (!knockOns.empty()) {
            out << "<details><summary>and " << knockOns.size()
                << " more it caused or like it</summary><ul>";
            for (const std::string& knockOn : knockOns) {
                out << "<li>" << Escape(knockOn) << "</li>";
            }
            out << "</ul></details>";
        }
        out << "</li>";
    }
    out << "</ul>\n";
}

// The entries of phoneResults are in the order of ComparedPhones() and count by path name, or
// under "silent" when nothing was felt.
struct MaterialSummary {
    std::string label;
    size_t played = 0;
    std::vector<std::string> pages;
    std::map<BridgePath, size_t> tourPaths;
    std::vector<std::map<std::string, size_t>> phoneResults;  // per compared phone
};

}  // namespace

void WriteTourReport(std::ostream& out, const TourReport& report) {
    const std::vector<ComparedPhone> phones = ComparedPhones();

    // Rows, page by page, in the order the tour played them.
    std::vector<PageGroup> pages;
    // The scale starts at 0.05 s, so very short tours are not stretched across the picture and the
    // span is above 0 even when nothing plays.
    double longest = 0.05;
    std::map<std::string, MaterialSummary> materials;
    std::vector<std::string> materialOrder;
    for (const TracedVibration& v : report.trace.vibrations) {
        // Only the last group is looked at, which keeps the order of the tour.
        if (pages.empty() || pages.back().where != v.where) {
            pages.push_back({v.where, {}, 0});
        }
        PageGroup& page = pages.back();
        ++page.vibrations;
        std::vector<WaveformStep> own = StepsOfTrace(v);
        const int peak = Peak(own);
        // The replays and the waveform check are done only when a new row starts; the rest of a
        // run shares the results of its first vibration.
        if (page.rows.empty() || !Alike(page.rows.back(), v, own)) {
            Row row;
            row.first = &v;
            for (const ComparedPhone& phone : phones) {
                row.plays.push_back(PlayOn(v, phone.profile));
                longest = std::max(longest, StepsDuration(row.plays.back().steps));
            }
            std::vector<int64_t> timings;
            std::vector<int32_t> amplitudes;
            StepsAsWaveform(own, timings, amplitudes);
            for (const auto& warning : actuator::CheckWaveform(report.motor, timings, amplitudes,
                                                               report.tourPhone.apiLevel)) {
                row.warnings.push_back(warning.text);
            }
            // Has to come before the move below, which empties `own`.
            longest = std::max(longest, StepsDuration(own));
            row.own = std::move(own);
            page.rows.push_back(std::move(row));
        }
        // The last row is the right one either way: the one just added or the one this vibration
        // was folded into.
        Row& row = page.rows.back();
        ++row.count;
        row.lowestPeak = std::min(row.lowestPeak, peak);
        row.highestPeak = std::max(row.highestPeak, peak);

        // Keyed by file when there is one, so materials with the same name in different files stay
        // apart. Vibrations without either share the empty key.
        const std::string key = v.materialFile.empty() ? v.material : v.materialFile;
        auto [summary, added] = materials.try_emplace(key);
        if (added) {
            // The map sorts by key, so this list remembers the order in which materials were first
            // played.
            materialOrder.push_back(key);
            summary->second.label = MaterialLabel(v);
            summary->second.phoneResults.resize(phones.size());
        }
        ++summary->second.played;
        if (std::find(summary->second.pages.begin(), summary->second.pages.end(), v.where) ==
            summary->second.pages.end()) {
            summary->second.pages.push_back(v.where);
        }
        ++summary->second.tourPaths[v.path];
        for (size_t p = 0; p < phones.size(); ++p) {
            // Every vibration of a run adds the result of the run's first, so each phone's counts
            // add up to `played`.
            const PhonePlay& play = row.plays[p];
            const bool silent = Peak(play.steps) == 0;
            ++summary->second.phoneResults[p][silent ? std::string("silent")
                                                     : std::string(BridgePathName(play.path))];
        }
    }
    // One very long vibration would squeeze all the others flat, so the shared scale is capped and
    // RowPicture marks the ones it cuts.
    const double span = std::min(longest, kLongestSpan);

    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        << "<title>" << Escape(report.title) << "</title><style>"
        << "body{font-family:sans-serif;background:#0e1014;color:#d6d9de;margin:24px}"
        << "h1,h2{font-weight:500}h2{margin-top:32px}table{border-collapse:collapse}"
        << "td,th{padding:6px 10px;vertical-align:top;border-bottom:1px solid #262b33}"
        << "th{text-align:left;font-weight:500;color:#9aa0a8}a{color:#7cc4f5}"
        << ".path{font-size:12px;color:#9aa0a8}.meta{font-size:12px;color:#8c929c}"
        << ".what{font-size:13px;max-width:220px}.count{color:#ffd36b;font-weight:600}"
        << ".note{font-size:12px;color:#ffb36b;max-width:" << kPlotWidth + kLeftMargin << "px}"
        << ".mark{font-size:9px;fill:#8c929c}.legend{font-size:12px;color:#9aa0a8}"
        << ".problem{color:#f07a6a}.silent{color:#ffb36b}summary{cursor:pointer;color:#c9a0a0}</"
           "style></head><body>\n";
    out << "<h1>" << Escape(report.title) << "</h1>\n";
    out << "<p class=\"meta\">" << report.trace.vibrations.size() << " vibrations in "
        << Escape(report.traceFile.empty() ? std::string("the trace") : report.traceFile)
        << ". Each is shown as the tour's phone (" << Escape(ProfileText(report.tourPhone))
        << ") played it, and as the vibration bridge plays the same request on lesser "
           "phones.</p>\n";
    out << "<p class=\"legend\">Every picture spans the same " << Number(span * 1000, 0)
        << " ms (ticks in ms) and amplitudes 0..255: <span style=\"color:#38c8b0\">&#9632; "
           "commanded</span>, <span style=\"color:#ff9d4d\">&#9472; felt on the motor</span> ("
        << Number(report.motor.resonanceHz, 0) << " Hz, rise " << Number(report.motor.riseTimeMs, 0)
        << " ms; docs/actuator-model.md).</p>\n";
    WriteProblems(out, "The run reported errors:", report.errors);
    WriteProblems(out, "Trace lines that could not be read:", report.trace.problems);

    if (!pages.empty()) {
        out << "<p>Contents:</p><ol class=\"contents\">";
        // The link numbers match the heading ids written below, as both are the group's index plus
        // one.
        for (size_t i = 0; i < pages.size(); ++i) {
            out << "<li><a href=\"#part" << i + 1 << "\">"
                << Escape(pages[i].where.empty() ? std::string("(no page)") : pages[i].where)
                << "</a> <span class=\"meta\">" << pages[i].vibrations
                << (pages[i].vibrations == 1 ? " vibration" : " vibrations") << "</span></li>";
        }
        out << "<li><a href=\"#materials\">By material</a></li></ol>\n";
    }

    // Counts vibrations across all groups, not rows: after 4 vibrations, a row of 3 is labelled 5
    // to 7 and the next starts at 8.
    size_t number = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const PageGroup& page = pages[i];
        out << "<h2 id=\"part" << i + 1 << "\">"
            << Escape(page.where.empty() ? std::string("(no page)") : page.where) << "</h2>\n";
        out << "<table><tr><th>#</th><th>what played</th><th>Tour phone ("
            << Escape(ProfileText(report.tourPhone)) << ")</th>";
        for (const ComparedPhone& phone : phones) {
            out << "<th>" << Escape(phone.name) << "</th>";
        }
        out << "</tr>\n";
        for (const Row& row : page.rows) {
            const TracedVibration& v = *row.first;
            out << "<tr class=\"row\"><td>" << number + 1;
            if (row.count > 1) {
                out << "&ndash;" << number + row.count;
            }
            number += row.count;
            out << "</td><td class=\"what\">";
            if (row.count > 1) {
                out << "<span class=\"count\">&times;" << row.count << "</span> ";
            }
            out << "<b>" << Escape(MaterialLabel(v)) << "</b><br>";
            if (!v.control.empty()) {
                out << "control <b>" << Escape(v.control) << "</b><br>";
            }
            if (!v.player.empty()) {
                out << "<span class=\"meta\">" << Escape(v.kind.empty() ? "" : v.kind + " · ")
                    << "player " << Escape(ShortPath(v.player)) << "</span><br>";
            }
            out << "<span class=\"meta\">";
            if (v.time) {
                out << Number(*v.time, 3) << " s, ";
            }
            if (v.frame) {
                out << "frame " << *v.frame << ", ";
            }
            out << "trace line " << v.line << "<br>" << Number(StepsDuration(row.own) * 1000, 0)
                << " ms";
            if (row.count > 1) {
                out << "; peak " << row.lowestPeak;
                if (row.highestPeak != row.lowestPeak) {
                    out << "&ndash;" << row.highestPeak;
                }
                out << " over the run (the first is drawn)";
            }
            out << "</span></td>";
            out << "<td>" << RowPicture(row.own, span, report.motor) << "<div class=\"path\">"
                << BridgePathName(v.path) << "</div>";
            for (const std::string& warning : row.warnings) {
                out << "<div class=\"note\">" << Escape(warning) << "</div>";
            }
            out << "</td>";
            for (size_t p = 0; p < phones.size(); ++p) {
                const PhonePlay& play = row.plays[p];
                out << "<td>" << RowPicture(play.steps, span, report.motor)
                    << "<div class=\"path\">" << BridgePathName(play.path) << "</div>";
                // The note marks a loss against the tour's phone; a request that is silent there
                // too gets none.
                if (Peak(play.steps) == 0 && Peak(row.own) > 0) {
                    out << "<div class=\"note\">" << Escape(SilentNote(phones[p], play))
                        << "</div>";
                }
                out << "</td>";
            }
            out << "</tr>\n";
        }
        out << "</table>\n";
    }

    // Each vibration adds to both a group and a material, so this section exists whenever the
    // contents list links to it.
    if (!materialOrder.empty()) {
        out << "<h2 id=\"materials\">By material</h2>\n<table><tr><th>material</th><th>played</th>"
            << "<th>pages</th><th>Tour phone</th>";
        for (const ComparedPhone& phone : phones) {
            out << "<th>" << Escape(phone.name) << "</th>";
        }
        out << "</tr>\n";
        for (const std::string& key : materialOrder) {
            const MaterialSummary& m = materials.at(key);
            out << "<tr><td>" << Escape(m.label) << "</td><td>" << m.played << "</td><td>";
            for (size_t i = 0; i < m.pages.size(); ++i) {
                out << (i == 0 ? "" : "<br>")
                    << Escape(m.pages[i].empty() ? std::string("(no page)") : m.pages[i]);
            }
            out << "</td><td>";
            // Empty before the first entry of a cell and a line break after it; it is reset for
            // each phone's cell below.
            const char* separator = "";
            for (const auto& [path, count] : m.tourPaths) {
                out << separator << count << " " << BridgePathName(path);
                separator = "<br>";
            }
            out << "</td>";
            for (const auto& results : m.phoneResults) {
                out << "<td>";
                separator = "";
                for (const auto& [result, count] : results) {
                    // "silent" is the key stored while the rows were built; any other key is a
                    // path name.
                    out << separator << count << " "
                        << (result == "silent" ? "<span class=\"silent\">silent</span>"
                                               : Escape(result));
                    separator = "<br>";
                }
                out << "</td>";
            }
            out << "</tr>\n";
        }
        out << "</table>\n";
    }
    out << "</body></html>\n";
}

// Gives plain text without HTML escaping, for example "12 vibrations played (10 played with
// amplitudes, 2 played on/off) in 40 trace lines", followed by one indented line per problem.
std::string TourSummary(const TourReport& report) {
    std::map<BridgePath, size_t> byPath;
    for (const TracedVibration& v : report.trace.vibrations) {
        ++byPath[v.path];
    }
    std::ostringstream out;
    out << report.trace.vibrations.size() << " vibrations played";
    const char* separator = " (";
    for (const auto& [path, count] : byPath) {
        // "58 played with amplitudes", not "58 amplitudes": the count is of vibrations.
        const char* how = path == BridgePath::Amplitudes   ? "played with amplitudes"
                          : path == BridgePath::OnOff      ? "played on/off"
                          : path == BridgePath::LegacyBuzz ? "played as the legacy buzz"
                                                           : "not played";
        out << separator << count << " " << how;
        separator = ", ";
    }
    // The opening bracket comes with the first separator, so it is closed only if at least one
    // path was listed.
    out << (byPath.empty() ? "" : ")") << " in " << report.trace.lines << " trace lines";
    if (!report.trace.problems.empty()) {
        out << "; " << report.trace.problems.size() << " lines could not be read:";
        for (const std::string& problem : report.trace.problems) {
            out << "\n  " << problem;
        }
    }
    return out.str();
}

}  // namespace vornik::desktop
