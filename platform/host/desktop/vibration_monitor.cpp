/*
 * Draws the panel beside the phone and gathers what it shows. A device listener feeds calls to the
 * timeline and to the record of the last vibration, and pairs a started vibration with the request
 * announced just before it. Draw then lays out the phone's controls, the waveform, the calls and
 * the log from that state. Edits to the phone leave through callbacks instead of being written to
 * the device here. The waveform step also refreshes the felt envelope that FeltAmplitudeAt reads.
 */
#include "platform/host/desktop/vibration_monitor.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/host/desktop/phone_profile.h"
#include "platform/host/desktop/plot_labels.h"
#include "platform/java/android_members.h"

namespace vornik::desktop {
namespace {

ImU32 WaveformColor(int alpha) {
    return IM_COL32(kWaveformRgb[0], kWaveformRgb[1], kWaveformRgb[2], alpha);
}

// The path's name over the plot, the ticks of the call strip and the call texts share these
// colours, so they can be matched by eye.
ImVec4 PathColor(vibration::BridgePath path) {
    switch (path) {
        case vibration::BridgePath::Amplitudes:
            return {0.22f, 0.78f, 0.69f, 1};
        case vibration::BridgePath::OnOff:
            return {0.95f, 0.72f, 0.25f, 1};
        case vibration::BridgePath::LegacyBuzz:
            return {0.93f, 0.40f, 0.35f, 1};
        case vibration::BridgePath::None:
            break;
    }
    return {0.6f, 0.6f, 0.6f, 1};
}

ImVec4 LevelColor(log::Level level) {
    switch (level) {
        case log::Level::Warning:
            return {0.95f, 0.80f, 0.35f, 1};
        case log::Level::Error:
            return {1.0f, 0.45f, 0.40f, 1};
        case log::Level::Info:
            break;
    }
    return {0.80f, 0.82f, 0.85f, 1};
}

// What the bridge does on this profile, in one line: what the designer should expect to feel.
const char* PathForecast(const java::DeviceProfile& profile, bool pulses) {
    // The order of the tests matters: a missing vibrator overrides the rest, and below API 26 the
    // amplitude control flag has no say. API 25 with the flag set still forecasts the 200 ms buzz.
    if (!profile.vibratorPresent) {
        return "no vibrator: nothing plays";
    }
    if (profile.apiLevel < java::android::kVibrationEffectApi) {
        return "below API 26: every vibration is one 200 ms buzz";
    }
    if (!profile.amplitudeControl) {
        return pulses ? "no amplitude control: on/off pulses felt as the amplitudes"
                      : "no amplitude control: steps above 125 on, the rest off";
    }
    return "waveforms play with their amplitudes";
}

// The next item goes on the same line only when it fits: on a narrow panel (a 1280 x 720 screen)
// the row wraps instead of running past the edge.
void SameLineIfFits(float width) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The content region is relative to the window while item rectangles are in screen pixels, so
    // the window's position is added before comparing.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // After an item ending at 500, with a spacing of 8, an item 60 wide needs the edge at 568 or
    // beyond; otherwise it starts a new row.
    if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + width <= right) {
        ImGui::SameLine();
    }
}

// A checkbox's width with its label.
float CheckboxWidth(const char* label) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The box is a square as high as a frame, followed by the inner spacing and the text.
    return ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + ImGui::CalcTextSize(label).x;
}

}  // namespace

// The listener captures this, so the monitor must stay at one address while registered, and the
// device has to outlive it because the destructor still calls it.
VibrationMonitor::VibrationMonitor(java::SimulatedDevice& device) : _device(device) {
    _listener = _device.AddListener([this](const java::DeviceCall& call) {
        // Counted before and after Add, because a call such as a cancel starts no vibration and
        // must leave both the pending request and the current one alone.
        const size_t vibrations = _timeline.VibrationCount();
        _timeline.Add(call);
        _last.Note(call, _device.Playing());
        if (_timeline.VibrationCount() != vibrations) {
            // A vibration started: it is the request's, or no request's.
            if (_request) {
                _felt.SetRequest(std::move(_request->first), std::move(_request->second));
                // Moving the vectors out leaves the optional engaged; the reset is what marks the
                // request as spent, so the next vibration does not claim it.
                _request.reset();
            } else {
                // Clears the former request, so this vibration is not judged against one that
                // belonged to another.
                _felt.SetRequest({}, {});
            }
        }
        _scrollCalls = true;
    });
}

VibrationMonitor::~VibrationMonitor() {
    _device.RemoveListener(_listener);
}

// Call this before the vibration is sent to the device: the request waits until the next vibration
// starts. A second call before then replaces the first.
void VibrationMonitor::SetRequest(std::vector<std::int64_t> timings,
                                  std::vector<std::int32_t> amplitudes) {
    _request.emplace(std::move(timings), std::move(amplitudes));
}

void VibrationMonitor::AddLog(const log::Entry& entry) {
    _logView.Add(entry);
    // Consumed by the next DrawLog, which follows the new line only if the reader is at the end.
    _scrollLog = true;
}

void VibrationMonitor::Draw(const WindowRect& area, const MonitorFrame& frame) {
    // Position and size are set again each frame, so the panel keeps to the area the caller gives
    // it.
    ImGui::SetNextWindowPos({area.x, area.y});
    ImGui::SetNextWindowSize({area.width, area.height});
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("Vibration monitor", nullptr, flags);
    ImGui::TextUnformatted("Vibration monitor");
    ImGui::SameLine();
    ImGui::TextDisabled("%5.1f fps  engine %4.2f ms  draw %4.2f ms", frame.fps, frame.engineMs,
                        frame.drawMs);
    ImGui::Separator();
    // Drawn before the waveform, which reads the device's profile and the pulses choice again: a
    // change that the callbacks apply at once shows in the plot of the same frame.
    DrawProfile();
    if (frame.audioAvailable) {
        ImGui::Checkbox("Play the vibration as a 170 Hz tone", &audioEnabled);
        ImGui::SameLine();
        if (ImGui::RadioButton("as commanded", !hearFelt)) {
            hearFelt = false;
        }
        ImGui::SameLine();
        if (ImGui::RadioButton("as felt", hearFelt)) {
            hearFelt = true;
        }
    } else {
        ImGui::TextDisabled("Audio preview: no audio output");
    }
    ImGui::Separator();
    DrawWaveform(frame);
    ImGui::Separator();
    DrawCalls(frame);
    ImGui::Separator();
    DrawLog();
    ImGui::End();
}

void VibrationMonitor::DrawProfile() {
    // A copy that the controls edit. The device keeps its own profile until the handler of
    // onProfileChange acts on it.
    java::DeviceProfile profile = _device.Profile();
    bool changed = false;
    ImGui::TextUnformatted("Phone");
    const ImGuiStyle& style = ImGui::GetStyle();
    for (const PhoneProfile& preset : PhoneProfiles()) {
        SameLineIfFits(ImGui::CalcTextSize(preset.screen.name.c_str()).x +
                       style.FramePadding.x * 2);
        // Comparing addresses works because PresetOf returns a pointer into the same static list
        // this loop walks.
        const bool current = &preset == PresetOf(profile);
        // The answer is kept in a constant because a click below edits the profile: asking again
        // before the pop could give another answer and unbalance the style stack.
        if (current) {
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        }
        if (ImGui::SmallButton(preset.screen.name.c_str())) {
            // Only the vibrator's three settings are taken over; other fields of the profile stay
            // as they were. The vibrator is switched on because a phone without one matches no
            // preset.
            profile.apiLevel = preset.device.apiLevel;
            profile.amplitudeControl = preset.device.amplitudeControl;
            profile.vibratorPresent = true;
            changed = true;
        }
        if (current) {
            ImGui::PopStyleColor();
        }
    }
    int api = profile.apiLevel;
    ImGui::SetNextItemWidth(160);
    if (ImGui::SliderInt("API level", &api, 21, 34)) {
        profile.apiLevel = api;
        changed = true;
    }
    SameLineIfFits(CheckboxWidth("Amplitude control"));
    // The |= always evaluates its right side. With || a change made earlier in the frame would
    // skip the call, and the checkbox would vanish for that frame.
    changed |= ImGui::Checkbox("Amplitude control", &profile.amplitudeControl);
    SameLineIfFits(CheckboxWidth("Vibrator"));
    changed |= ImGui::Checkbox("Vibrator", &profile.vibratorPresent);
    // Only a phone that plays on/off has the choice of how.
    if (profile.vibratorPresent && profile.apiLevel >= java::android::kVibrationEffectApi &&
        !profile.amplitudeControl) {
        ImGui::TextUnformatted("On/off:");
        ImGui::SameLine();
        bool pulsesNow = pulses;
        if (ImGui::RadioButton("threshold", !pulsesNow)) {
            pulsesNow = false;
        }
        ImGui::SameLine();
        if (ImGui::RadioButton("pulses", pulsesNow)) {
            pulsesNow = true;
        }
        // A radio button also reports a click on the choice already made, so the values are
        // compared and the callback runs only on a real switch.
        if (pulsesNow != pulses) {
            pulses = pulsesNow;
            if (onPulsesChange) {
                onPulsesChange(pulses);
            }
        }
    }
    // Uses the edited copy, so the forecast follows a click within the same frame.
    ImGui::TextDisabled("%s", PathForecast(profile, pulses));
    // Called once after all the controls, with every edit of this frame in one profile.
    if (changed && onProfileChange) {
        onProfileChange(profile);
    }
}

// Works out the steps of the last vibration and the felt envelope first, then prints the heading
// and state, draws the plot, and ends with the motor's warnings. Later parts rely on the steps,
// duration and running flag found at the top.
void VibrationMonitor::DrawWaveform(const MonitorFrame& frame) {
    const auto& shown = _last.Vibration();
    std::vector<vibration::WaveformStep>& steps =
        _steps;  // kept, so a frame allocates nothing for it
    if (shown) {
        // Worked out each frame from the profile as it is now, so the plot follows a change of
        // phone without a new vibration.
        vibration::PlayedSteps(*shown, _device.Profile(), steps);
    } else {
        steps.clear();
    }
    // A preset brings its own motor; a phone the panel made up uses the window's.
    const PhoneProfile* preset = PresetOf(_device.Profile());
    // Must run before the envelope and the warnings are read below.
    _felt.Update(steps, preset != nullptr ? preset->motor : motor, _device.Profile());
    const std::optional<double> cancelled = _last.CancelledAfter();
    const double duration = vibration::StepsDuration(steps);
    const double elapsed = shown ? frame.now - shown->startTime : 0;
    // A 60 ms vibration started at 2.000 s runs at 2.045 s and has ended at 2.070 s. A negative
    // elapsed time, from a clock behind the start, does not count as running.
    const bool running = shown && !cancelled && elapsed >= 0 && elapsed <= duration;

    const PlayingHeading heading = HeadingOverThePlot(shown.has_value(), _playLabel);
    if (!heading.lead.empty()) {
        // The heading's parts are views, which need not end in a null character, so they are
        // passed with their lengths.
        ImGui::TextUnformatted(heading.lead.data(), heading.lead.data() + heading.lead.size());
        ImGui::SameLine();
    }
    if (heading.named) {
        ImGui::TextWrapped("%.*s", static_cast<int>(heading.what.size()), heading.what.data());
    } else {
        ImGui::TextDisabled("%.*s", static_cast<int>(heading.what.size()), heading.what.data());
    }
    if (onReplay) {
        ImGui::SameLine();
        if (ImGui::SmallButton("Replay")) {
            onReplay();
        }
    }
    const vibration::BridgePath path = _timeline.LastPath();
    const std::string_view pathName = vibration::BridgePathName(path);
    // Before the first vibration the heading has said so; "none nothing yet" would only repeat it.
    if (shown || path != vibration::BridgePath::None) {
        ImGui::TextColored(PathColor(path), "%.*s", static_cast<int>(pathName.size()),
                           pathName.data());
        ImGui::SameLine();
    }
    if (shown) {
        char state[48] = "";
        // Tested first, since a cancelled vibration is not running either and would otherwise read
        // "ended".
        if (cancelled) {
            std::snprintf(state, sizeof state, " (cancelled at %.0f ms)", *cancelled * 1000);
        } else if (!running) {
            std::snprintf(state, sizeof state, " (ended)");
        }
        ImGui::TextDisabled("%.0f ms, %zu %s%s", duration * 1000, steps.size(),
                            steps.size() == 1 ? "step" : "steps", state);
    } else if (path != vibration::BridgePath::None) {
        ImGui::TextDisabled("nothing yet");
    }

    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // The floor keeps the button's size above zero, which ImGui requires, and keeps the width left
    // after the 4 pixel margins positive on a very narrow panel.
    const float width = std::max(50.0f, ImGui::GetContentRegionAvail().x);
    const float height = 150;
    // The labels get a strip of their own above the bars, so a full-strength bar hides none.
    const float top = ImGui::GetTextLineHeight() + 4;
    // Drawing into the draw list takes no room in the layout; this button reserves it, so the text
    // below does not land on the plot.
    ImGui::InvisibleButton("waveform", {width, height});
    _waveformRect = {origin.x, origin.y, width, height};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, {origin.x + width, origin.y + height}, IM_COL32(20, 24, 30, 255),
                        4);
    for (int line = 1; line < 4; ++line) {
        // Lines at three, two and one quarters of full strength, amplitudes of about 191, 128 and
        // 64, on the same scale as the bars.
        const float y = origin.y + top + (height - 4 - top) * static_cast<float>(line) / 4.0f;
        draw->AddLine({origin.x, y}, {origin.x + width, y}, IM_COL32(60, 66, 76, 255));
    }
    if (!steps.empty() && duration > 0) {
        // A short buzz still gets a readable plot: at least 200 ms across.
        const double span = std::max(duration, 0.2);
        // Seconds to screen pixels, with 4 pixels free at both ends: in a plot 308 wide spanning
        // 200 ms, 50 ms lies 4 + 75 = 79 pixels from the left.
        const auto x = [&](double t) {
            return origin.x + 4 + static_cast<float>(t / span) * (width - 8);
        };
        // Screen y grows downwards, so the amplitude is subtracted from the bottom. With a height
        // of 150 and a label strip of 20, amplitude 0 lies at 146 and 255 at 20.
        const auto y = [&](int amplitude) {
            return origin.y + height - 4 -
                   (height - 4 - top) * static_cast<float>(amplitude) / 255.0f;
        };
        for (const vibration::WaveformStep& step : steps) {
            if (step.amplitude > 0) {
                // What a cancel cut off is drawn faintly.
                const bool cut = cancelled && step.start >= *cancelled;
                draw->AddRectFilled({x(step.start), y(step.amplitude)},
                                    {std::max(x(step.end), x(step.start) + 1), y(0)},
                                    WaveformColor(running ? 255
                                                  : cut   ? 50
                                                          : 150));
            }
        }
        // What a hand feels of it on the motor, over the commanded bars.
        const auto& felt = _felt.Envelope().values;
        // The line begins at rest; the samples follow from one sample period on.
        _feltPoints.clear();
        _feltPoints.push_back({x(0), y(0)});
        for (size_t i = 0; i < felt.size(); ++i) {
            // Sample i stands at the end of its period, hence i + 1. Samples beyond the plotted
            // span are left out.
            const double t = static_cast<double>(i + 1) * actuator::FeltEnvelope::kSampleMs / 1000;
            if (t > span) {
                break;
            }
            // The envelope runs from 0 to 1 and the bars to 255: a felt 0.5 is drawn at 128.
            _feltPoints.push_back({x(t), y(static_cast<int>(std::lround(felt[i] * 255)))});
        }
        draw->AddPolyline(_feltPoints.data(), static_cast<int>(_feltPoints.size()),
                          IM_COL32(255, 157, 77, 255), ImDrawFlags_None, 1.6f);
        if (cancelled) {
            // Held to the span, so the mark cannot leave the plot.
            const float at = x(std::min(*cancelled, span));
            draw->AddLine({at, origin.y + top}, {at, origin.y + height},
                          IM_COL32(240, 110, 100, 255), 2);
            draw->AddText({at + 4, origin.y + 2}, IM_COL32(240, 110, 100, 255), "cancel");
        }
        char label[32];
        std::snprintf(label, sizeof label, "%.0f ms", span * 1000);
        // Right-aligned by its measured width; the left edge is used again below to keep the
        // playhead's number off this label.
        const float labelX = origin.x + width - 4 - ImGui::CalcTextSize(label).x;
        draw->AddText({labelX, origin.y + 2}, IM_COL32(140, 146, 156, 255), label);
        if (running) {
            const float cursor = x(elapsed);
            draw->AddLine({cursor, origin.y}, {cursor, origin.y + height},
                          IM_COL32(255, 255, 255, 230), 2);
            char now[32];
            // The number comes from the device at this moment, not from the steps drawn.
            std::snprintf(now, sizeof now, "%d", _device.AmplitudeAt(frame.now));
            // Beside the playhead, clear of the "255" and the length at the strip's ends.
            const float at = FollowingLabelX(cursor, ImGui::CalcTextSize(now).x,
                                             origin.x + 4 + ImGui::CalcTextSize("255").x, labelX);
            draw->AddText({at, origin.y + 2}, IM_COL32(255, 255, 255, 230), now);
        }
    }
    draw->AddText({origin.x + 4, origin.y + 2}, IM_COL32(140, 146, 156, 255), "255");
    if (shown) {
        ImGui::TextColored(ImVec4(1.0f, 0.62f, 0.3f, 1), "felt on the motor");
        ImGui::SameLine();
        // Pulses are short on purpose, each a part of the level they stand for: what the motor
        // makes of them is the envelope drawn, not a burst too short to reach full strength.
        const java::DeviceProfile& phone = _device.Profile();
        // The pulses choice keeps its value when the phone changes, so it counts only under the
        // conditions for which DrawProfile offers it.
        const bool pulsed = pulses && phone.vibratorPresent && !phone.amplitudeControl &&
                            phone.apiLevel >= java::android::kVibrationEffectApi;
        std::vector<const actuator::WaveformWarning*>& warnings = _shownWarnings;
        warnings.clear();  // keeps its room: a steady frame allocates nothing
        for (const actuator::WaveformWarning& warning : _felt.Warnings()) {
            if (!pulsed || (warning.kind != actuator::WaveformWarningKind::ShortBurst &&
                            warning.kind != actuator::WaveformWarningKind::FineSteps)) {
                // These pointers lead into the felt envelope's own list, so they are gathered
                // afresh after each Update and not used beyond this frame.
                warnings.push_back(&warning);
            }
        }
        if (warnings.empty()) {
            ImGui::TextDisabled(pulsed ? "as pulses: felt as the envelope drawn"
                                       : "as commanded, within the motor's reach");
        } else {
            ImGui::TextDisabled("%zu %s", warnings.size(),
                                warnings.size() == 1 ? "warning" : "warnings");
        }
        // Five warnings give three texts and "and 2 more", which keeps the calls and the log below
        // in view.
        constexpr size_t kShown = 3;
        for (size_t i = 0; i < warnings.size() && i < kShown; ++i) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.7f, 0.42f, 1));
            ImGui::TextWrapped("%s", warnings[i]->text.c_str());
            ImGui::PopStyleColor();
        }
        if (warnings.size() > kShown) {
            ImGui::TextDisabled("and %zu more", warnings.size() - kShown);
        }
    }
}

// The felt counterpart of the device's amplitude, 0 with no vibration or after a cancel. It reads
// the envelope as DrawWaveform last updated it and takes now on the same clock as the vibration's
// start time.
int VibrationMonitor::FeltAmplitudeAt(double now) const {
    const auto& shown = _last.Vibration();
    if (!shown || _last.CancelledAfter()) {
        return 0;
    }
    return _felt.AmplitudeAt(now - shown->startTime);
}

void VibrationMonitor::DrawCalls(const MonitorFrame& frame) {
    ImGui::Text("Device calls (%zu %s)", _timeline.VibrationCount(),
                _timeline.VibrationCount() == 1 ? "vibration" : "vibrations");
    // The last ten seconds as a strip: one tick per call, coloured by the path it started.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = std::max(50.0f, ImGui::GetContentRegionAvail().x);
    const float height = 22;
    ImGui::Dummy({width, height});
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, {origin.x + width, origin.y + height}, IM_COL32(20, 24, 30, 255),
                        3);
    constexpr double kWindow = 10;
    // Walks from the newest call back and stops at the first one older than the window, which
    // relies on the calls being kept in time order. A long history then costs nothing here.
    for (auto it = _timeline.Calls().rbegin(); it != _timeline.Calls().rend(); ++it) {
        const double age = frame.now - it->time;
        if (age > kWindow) {
            break;
        }
        // Now is the right edge: in a strip 500 wide, a call 2.5 s old stands 375 pixels from the
        // left.
        const float x = origin.x + width - static_cast<float>(age / kWindow) * width;
        // A call that starts a vibration gets a tall, thick tick; others, such as a cancel, get a
        // short, thin one.
        const bool starts = it->path != vibration::BridgePath::None;
        draw->AddLine({x, origin.y + (starts ? 2.0f : 12.0f)}, {x, origin.y + height - 2},
                      ImGui::ColorConvertFloat4ToU32(it->threw ? ImVec4(1, 0.3f, 0.3f, 1)
                                                               : PathColor(it->path)),
                      starts ? 2.0f : 1.0f);
    }
    ImGui::BeginChild("calls", {0, 150}, true);
    // Read before the rows are added, while the scroll range is still that of the last frame, so a
    // new row does not make a reader at the end look scrolled up. One pixel of slack absorbs
    // rounding.
    const bool callsAtEnd = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    for (const vibration::TimelineCall& call : _timeline.Calls()) {
        ImGui::TextDisabled("%8.3f", call.time);
        ImGui::SameLine();
        if (call.threw) {
            ImGui::TextColored({1, 0.45f, 0.4f, 1}, "%s", call.text.c_str());
        } else if (call.path != vibration::BridgePath::None) {
            ImGui::TextColored(PathColor(call.path), "%s", call.text.c_str());
        } else {
            ImGui::TextUnformatted(call.text.c_str());
        }
    }
    if (_scrollCalls && callsAtEnd) {
        ImGui::SetScrollHereY(1.0f);
    }
    // Cleared even when the list did not follow: a reader who scrolls back to the end later is not
    // moved by an old call.
    _scrollCalls = false;
    ImGui::EndChild();
}

void VibrationMonitor::DrawLog() {
    ImGui::TextUnformatted("Log");
    // Switches for the levels and the sources; a hidden source says how many lines it holds.
    for (const auto& [level, name] :
         {std::pair{log::Level::Info, "info"}, std::pair{log::Level::Warning, "warnings"},
          std::pair{log::Level::Error, "errors"}}) {
        ImGui::SameLine();
        bool shown = _logView.LevelShown(level);
        if (ImGui::Checkbox(name, &shown)) {
            _logView.ShowLevel(level, shown);
        }
    }
    // Program lines get no switch, so this panel cannot hide them by source.
    for (const LogSource source :
         {LogSource::BridgeCalls, LogSource::Bridge, LogSource::TextureSamples}) {
        bool shown = _logView.SourceShown(source);
        char label[64];
        std::snprintf(label, sizeof label, "%s (%zu)", LogSourceName(source),
                      _logView.CountOf(source));
        SameLineIfFits(CheckboxWidth(label));
        if (ImGui::Checkbox(label, &shown)) {
            _logView.ShowSource(source, shown);
        }
    }
    // Long lines wrap at the panel's edge, so there is nothing to scroll sideways.
    ImGui::BeginChild("log", {0, 0}, true);
    // New lines follow the end only while the reader is there: a drag up the bar stays put.
    const bool atEnd = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    ImGui::PushTextWrapPos(0.0f);
    // The entries are reached through pointers into the kept lines, so nothing inside this loop
    // may add to the log.
    for (const LogView::Shown& shown : _logView.Visible()) {
        const log::Entry& entry = shown.line->entry;
        ImGui::PushStyleColor(ImGuiCol_Text, LevelColor(entry.level));
        // This count also covers like lines that were separated by hidden ones, so it can exceed
        // the count of the line it points at.
        if (shown.count > 1) {
            ImGui::TextWrapped("%s  \xc3\x97 %zu", entry.text.c_str(), shown.count);
        } else {
            // Passed through "%s" because a log text may itself contain percent signs.
            ImGui::TextWrapped("%s", entry.text.c_str());
        }
        ImGui::PopStyleColor();
        if (!entry.context.empty()) {
            ImGui::TextDisabled("  (%s)", entry.context.c_str());
        }
    }
    ImGui::PopTextWrapPos();
    if (_scrollLog && atEnd) {
        // Brings the last line to the bottom edge of the view, so it has to come after all the
        // rows.
        ImGui::SetScrollHereY(1.0f);
    }
    _scrollLog = false;
    ImGui::EndChild();
}

}  // namespace vornik::desktop
