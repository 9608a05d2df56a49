#include "platform/host/desktop/tour_report.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::desktop {
namespace {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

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
    if (v.path == BridgePath::LegacyBuzz) {
        steps.push_back({0, static_cast<double>(v.legacyMilliseconds) / 1000.0, 255});
        return steps;
    }
    double at = 0;
    for (size_t i = 0; i < v.timings.size(); ++i) {
        if (v.timings[i] <= 0) {
            continue;
        }
        const double length = static_cast<double>(v.timings[i]) / 1000.0;
        int amplitude = 255;  // a timing-only waveform: odd steps on at the default strength
        if (v.amplitudes) {
            amplitude = std::clamp(i < v.amplitudes->size() ? (*v.amplitudes)[i] : 0, 0, 255);
        } else {
            amplitude = i % 2 == 1 ? 255 : 0;
        }
        if (!steps.empty() && steps.back().amplitude == amplitude) {
            steps.back().end = at + length;
        } else {
            steps.push_back({at, at + length, amplitude});
        }
        at += length;
    }
    return steps;
}

// "page 2: Sliders" from {"event":"page","index":1,"name":"SlidersPage","title":"Sliders"}, as
// much of it as the line has.
std::string PageName(const nlohmann::json& line) {
    std::string label;
    for (const char* key : {"title", "name"}) {
        if (line.contains(key) && line[key].is_string() && !line[key].get<std::string>().empty()) {
            label = line[key].get<std::string>();
            break;
        }
    }
    // Pages count from 0; a negative or absurd index says nothing about which page it was.
    constexpr uint64_t kMostPages = 1'000'000;
    if (!line.contains("index") || !line["index"].is_number_unsigned() ||
        line["index"].get<uint64_t>() >= kMostPages) {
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
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    }
    return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<T>::min() &&
           value.get<int64_t>() <= std::numeric_limits<T>::max();
}

template <typename T>
T WholeNumber(const nlohmann::json& value, const std::string& name) {
    if (!Fits<T>(value)) {
        throw BadField(name + " is " +
                       value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       ", not a whole number in the range of a " + (sizeof(T) == 4 ? "32" : "64") +
                       "-bit integer");
    }
    return static_cast<T>(value.get<int64_t>());
}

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

TraceReading ReadTrace(std::istream& trace) {
    TraceReading reading;
    std::string text;
    size_t number = 0;
    std::string where;
    while (std::getline(trace, text)) {
        ++number;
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
        if (event == "page") {
            where = PageName(line);
        } else if (event == "scene" && line.contains("name") && line["name"].is_string()) {
            where = line["name"].get<std::string>();
        }
        if (!line.contains("call") || !line["call"].is_string()) {
            continue;  // log lines, status changes and the like
        }
        const std::string call = line["call"].get<std::string>();
        if (call != "createWaveform" && call != "vibrate") {
            continue;
        }
        if (line.contains("error")) {
            continue;  // it threw: nothing played
        }
        TracedVibration v;
        v.line = number;
        v.where = where;
        try {
            for (const char* key : {"t", "time"}) {
                if (line.contains(key) && line[key].is_number()) {
                    v.time = line[key].get<double>();
                }
            }
            if (line.contains("frame") && Fits<int64_t>(line["frame"])) {
                v.frame = line["frame"].get<int64_t>();
            }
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
                    throw BadField("timings is missing");
                }
                v.timings = WholeNumbers<int64_t>(line["timings"], "timings");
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
            continue;
        }
        reading.vibrations.push_back(std::move(v));
    }
    return reading;
}

std::vector<ComparedPhone> ComparedPhones() {
    java::DeviceProfile plain;
    plain.apiLevel = 30;
    plain.amplitudeControl = false;
    java::DeviceProfile old;
    old.apiLevel = 24;
    old.amplitudeControl = false;
    return {{"No amplitude control (API 30)", plain}, {"Below API 26 (API 24)", old}};
}

PhonePlay PlayOn(const TracedVibration& vibration, const java::DeviceProfile& profile) {
    PhonePlay play;
    java::SimulatedDevice device(profile, [] { return 0.0; });
    device.AddListener([&](const java::DeviceCall& call) {
        if (const BridgePath path = PathOf(call); path != BridgePath::None) {
            play.path = path;
        }
    });
    const log::Capture quiet;  // the bridge's warnings are the point of the replay, not news
    Bridge::ResetForTests();
    {
        const java::ScopedJavaRuntime installed(&device);
        std::vector<int64_t> timings = vibration.timings;
        if (vibration.path == BridgePath::LegacyBuzz) {
            // The tour's phone was itself below API 26: the request is lost; replay the buzz.
            timings = {0, vibration.legacyMilliseconds};
        }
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
    const auto y = [&](int a) { return Number(height - 2 - (height - 4) * a / 255.0, 2); };
    if (!steps.empty()) {
        svg << "<path fill=\"#38c8b0\" d=\"M0 " << y(0);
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

void WriteTourReport(std::ostream& out, const TourReport& report) {
    const std::vector<ComparedPhone> phones = ComparedPhones();
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        << "<title>" << Escape(report.title) << "</title><style>"
        << "body{font-family:sans-serif;background:#0e1014;color:#d6d9de;margin:24px}"
        << "h1{font-weight:500}table{border-collapse:collapse}"
        << "td,th{padding:6px 10px;vertical-align:top;border-bottom:1px solid #262b33}"
        << "th{text-align:left;font-weight:500;color:#9aa0a8}"
        << ".path{font-size:12px;color:#9aa0a8}.meta{font-size:12px;color:#8c929c}"
        << ".problem{color:#f07a6a}</style></head><body>\n";
    out << "<h1>" << Escape(report.title) << "</h1>\n";
    out << "<p class=\"meta\">" << report.trace.vibrations.size() << " vibrations in "
        << Escape(report.traceFile.empty() ? std::string("the trace") : report.traceFile)
        << ". Each is shown as the tour's phone (" << Escape(ProfileText(report.tourPhone))
        << ") played it, and as the vibration bridge plays the same request on lesser "
           "phones.</p>\n";
    if (!report.errors.empty()) {
        out << "<p>The run reported " << report.errors.size()
            << (report.errors.size() == 1 ? " error" : " errors") << ":</p><ul>";
        for (const std::string& error : report.errors) {
            out << "<li class=\"problem\">" << Escape(error) << "</li>";
        }
        out << "</ul>\n";
    }
    if (!report.trace.problems.empty()) {
        out << "<p>Trace lines that could not be read:</p><ul>";
        for (const std::string& problem : report.trace.problems) {
            out << "<li class=\"problem\">" << Escape(problem) << "</li>";
        }
        out << "</ul>\n";
    }
    out << "<table><tr><th>#</th><th>when</th><th>Tour phone ("
        << Escape(ProfileText(report.tourPhone)) << ")</th>";
    for (const ComparedPhone& phone : phones) {
        out << "<th>" << Escape(phone.name) << "</th>";
    }
    out << "</tr>\n";
    size_t index = 0;
    for (const TracedVibration& v : report.trace.vibrations) {
        ++index;
        const std::vector<WaveformStep> own = StepsOfTrace(v);
        std::vector<PhonePlay> plays;
        double span = StepsDuration(own);
        for (const ComparedPhone& phone : phones) {
            plays.push_back(PlayOn(v, phone.profile));
            span = std::max(span, StepsDuration(plays.back().steps));
        }
        // The same time scale across a row, so a 200 ms buzz looks as long as it is.
        span = std::max(span, 0.05);
        out << "<tr><td>" << index << "</td><td class=\"meta\">";
        if (v.time) {
            out << Number(*v.time, 3) << " s<br>";
        }
        if (v.frame) {
            out << "frame " << *v.frame << "<br>";
        }
        if (!v.where.empty()) {
            out << Escape(v.where) << "<br>";
        }
        out << "trace line " << v.line << "<br>" << Number(StepsDuration(own) * 1000, 0)
            << " ms</td>";
        out << "<td>" << WaveformSvg(own, span) << "<div class=\"path\">" << BridgePathName(v.path)
            << "</div></td>";
        for (const PhonePlay& play : plays) {
            out << "<td>" << WaveformSvg(play.steps, span) << "<div class=\"path\">"
                << BridgePathName(play.path) << "</div></td>";
        }
        out << "</tr>\n";
    }
    out << "</table></body></html>\n";
}

std::string TourSummary(const TourReport& report) {
    std::map<BridgePath, size_t> byPath;
    for (const TracedVibration& v : report.trace.vibrations) {
        ++byPath[v.path];
    }
    std::ostringstream out;
    out << report.trace.vibrations.size() << " vibrations played";
    const char* separator = " (";
    for (const auto& [path, count] : byPath) {
        out << separator << count << " " << BridgePathName(path);
        separator = ", ";
    }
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
