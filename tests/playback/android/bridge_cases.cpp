/*
 * Lists sequences of bridge calls for different Android levels and devices, each with the Android
 * calls, log lines, answers and array contents expected of it, and supplies the runner for them.
 * RunSteps performs the steps of one case in order on the static Bridge and gathers the log, the
 * boolean answers and the amplitudes as the bridge left them. State carries over from step to
 * step, since the first Vibrate initialises the bridge and later steps rely on that. RunSteps
 * neither resets the bridge nor installs a device, so both must be in place before it is called.
 */
#include "tests/playback/android/bridge_cases.h"

#include <cctype>

#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"

namespace vornik::bridge_test {
namespace {

// The log texts are compared whole, level prefix included, so a change of wording in the bridge
// has to be repeated here.
const std::string kInitialized = "[info] VORNIK_LOG ||| Vibration component initialized";
const std::string kCancelled = "[info] VORNIK_LOG ||| Cancel (): Called";
// The suffix brings its own colon and space: ": Legacy called" becomes "[warning] VORNIK_LOG |||
// Vibrate (): Legacy called".
std::string VibrateWarning(const std::string& suffix) {
    return "[warning] VORNIK_LOG ||| Vibrate ()" + suffix;
}
// The call that fetches the vibrator. It comes first and appears once in a case however many steps
// follow, which is how the table shows that initialisation is not repeated.
const std::string kService = "getSystemService(\"vibrator\")";

// Builds a Vibrate step. The default repeat of -1 is Android's value for playing once; other
// values are the index in the timings to repeat from. Passing std::nullopt for the amplitudes
// means that no array is given, which is not the same as an empty one.
Step Play(std::vector<int64_t> pattern, std::optional<std::vector<int32_t>> amplitudes,
          int32_t repeat = -1, bool cancel = false) {
    return Step{Step::Kind::Vibrate, std::move(pattern), std::move(amplitudes), repeat, cancel};
}

// Two steps of 5 ms, each written as a 0 ms entry followed by a 5 ms entry, so a matching
// amplitude array has four elements.
const std::vector<int64_t> kPattern = {0, 5, 0, 5};

}  // namespace

// Each row holds, in order: name, device profile, log level, steps, expected Android calls,
// expected log lines, expected answers and the expected amplitudes afterwards. The last two may be
// left out; a row that needs only the last writes {} for the answers. In the call lists every
// Vibrate asks hasVibrator() once, an amplitude control query on API 26 or later asks it again
// before hasAmplitudeControl(), and a cancel asks it before cancel(). This explains the repeated
// entries, so a check added to or dropped from the bridge shifts many rows.
const std::vector<BridgeCase>& BridgeCases() {
    using Kind = Step::Kind;
    // Without amplitude control each pair of timings becomes one off time and one on time with the
    // same sum. Timings 0, 5, 0, 5 at 200, 200, 100, 100 turn into [0,5,5,0]: 200 is above 125, so
    // its 5 ms are on, and 100 is not, so its 5 ms are off. Clamping to 1..255 takes place on the
    // legacy path and with mismatched lengths too, but not when the vibrator or the pattern is
    // absent, where the array keeps its zeros. Android rejects a waveform whose timings are all 0,
    // so those rows expect no createWaveform.
    static const std::vector<BridgeCase> cases = {
        {"api 25 plays one 200 ms buzz whatever the pattern",
         {.apiLevel = 25},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::vector<int32_t>{200, 200, 100, 100})},
         {kService, "hasVibrator()", "vibrate(200)"},
         {kInitialized, VibrateWarning(": Legacy called")}},
        {"api 26 without amplitude control plays on/off steps",
         {.apiLevel = 26, .amplitudeControl = false},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::vector<int32_t>{200, 200, 100, 100})},
         {kService, "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()",
          "createWaveform([0,5,5,0],-1)", "vibrate(effect)"},
         {kInitialized,
          VibrateWarning(": Device doesn't have Amplitude Control, but Amplitudes was set"),
          VibrateWarning(": Effect called")}},
        {"on/off threshold: 125 is off, 126 is on",
         {.apiLevel = 30, .amplitudeControl = false},
         Bridge::logLevel::Warning,
         {Play({0, 5, 0, 5, 0, 7}, std::vector<int32_t>{125, 125, 126, 126, 1, 1})},
         {kService, "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()",
          "createWaveform([5,0,0,5,7,0],-1)", "vibrate(effect)"},
         {kInitialized,
          VibrateWarning(": Device doesn't have Amplitude Control, but Amplitudes was set"),
          VibrateWarning(": Effect called")}},
        {"on/off keeps a silent pair's whole time: 5, 0 at 100 is 5 ms off",
         {.apiLevel = 30, .amplitudeControl = false},
         Bridge::logLevel::Warning,
         {Play({5, 0, 0, 5}, std::vector<int32_t>{100, 100, 200, 200})},
         {kService, "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()",
          "createWaveform([5,0,0,5],-1)", "vibrate(effect)"},
         {kInitialized,
          VibrateWarning(": Device doesn't have Amplitude Control, but Amplitudes was set"),
          VibrateWarning(": Effect called")}},
        {"on/off with no time at all plays nothing and says so",
         {.apiLevel = 30, .amplitudeControl = false},
         Bridge::logLevel::Warning,
         {Play({0, 0}, std::vector<int32_t>{200, 200})},
         {kService, "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()"},
         {kInitialized,
          VibrateWarning(": Device doesn't have Amplitude Control, but Amplitudes was set"),
          VibrateWarning(": Nothing to play: every timing is 0")}},
        {"amplitude control with no time at all plays nothing and says so",
         {.apiLevel = 33},
         Bridge::logLevel::Warning,
         {Play({0, 0}, std::vector<int32_t>{255, 255})},
         {kService, "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()"},
         {kInitialized, VibrateWarning(": Nothing to play: every timing is 0")}},
        {"timings alone with no time at all play nothing and say so",
         {.apiLevel = 30},
         Bridge::logLevel::Warning,
         {Play({0, 0, 0}, std::nullopt)},
         {kService, "hasVibrator()"},
         {kInitialized, VibrateWarning(": Nothing to play: every timing is 0")}},
        {"amplitude control plays the amplitudes",
         {.apiLevel = 33},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::vector<int32_t>{200, 200, 100, 100}, 2)},
         {kService, "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()",
          "createWaveform([0,5,0,5],[200,200,100,100],2)", "vibrate(effect)"},
         {kInitialized, VibrateWarning(": Effect with amplitudes called")}},
        {"mismatched lengths play the timings alone",
         {.apiLevel = 30},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::vector<int32_t>{0, 300, 100})},
         {kService, "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()",
          "createWaveform([0,5,0,5],-1)", "vibrate(effect)"},
         {kInitialized,
          VibrateWarning(
              ": Length of Amplitudes array is not equal to Pattern array. Amplitudes will be "
              "ignored."),
          VibrateWarning(": Effect called")},
         {},
         std::vector<int32_t>{1, 255, 100}},
        {"amplitudes are clamped in the caller's array",
         {.apiLevel = 30},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::vector<int32_t>{0, 0, 300, 300})},
         {kService, "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()",
          "createWaveform([0,5,0,5],[1,1,255,255],-1)", "vibrate(effect)"},
         {kInitialized, VibrateWarning(": Effect with amplitudes called")},
         {},
         std::vector<int32_t>{1, 1, 255, 255}},
        {"clamping happens on the legacy path too",
         {.apiLevel = 21},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::vector<int32_t>{-4, 0, 256, 300})},
         {kService, "hasVibrator()", "vibrate(200)"},
         {kInitialized, VibrateWarning(": Legacy called")},
         {},
         std::vector<int32_t>{1, 1, 255, 255}},
        {"cancel comes before the new waveform",
         {.apiLevel = 30},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::vector<int32_t>{9, 9, 9, 9}, -1, true)},
         {kService, "hasVibrator()", "hasVibrator()", "cancel()", "hasVibrator()",
          "hasAmplitudeControl()", "createWaveform([0,5,0,5],[9,9,9,9],-1)", "vibrate(effect)"},
         {kInitialized, kCancelled, VibrateWarning(": Effect with amplitudes called")}},
        {"log level info keeps only the information lines",
         {.apiLevel = 25},
         Bridge::logLevel::Info,
         {Play(kPattern, std::vector<int32_t>{9, 9, 9, 9}, -1, true)},
         {kService, "hasVibrator()", "hasVibrator()", "cancel()", "vibrate(200)"},
         {kInitialized, kCancelled}},
        {"log level disabled silences the bridge",
         {.apiLevel = 30, .vibratorPresent = false},
         Bridge::logLevel::Disabled,
         {Play(kPattern, std::vector<int32_t>{9, 9, 9, 9}, -1, true)},
         {kService, "hasVibrator()"},
         {}},
        {"a fresh process neither calls Android nor logs before Vibrate",
         {.apiLevel = 30},
         Bridge::logLevel::Warning,
         {Step(Kind::Cancel), Step(Kind::HasVibrator), Step(Kind::HasAmplitudeControl)},
         {},
         {},
         {false, false}},
        {"capability queries after initialisation ask the vibrator",
         {.apiLevel = 30},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::nullopt), Step(Kind::HasVibrator), Step(Kind::HasAmplitudeControl)},
         {kService, "hasVibrator()", "createWaveform([0,5,0,5],-1)", "vibrate(effect)",
          "hasVibrator()", "hasVibrator()", "hasAmplitudeControl()"},
         {kInitialized, VibrateWarning(": Effect called")},
         {true, true}},
        {"below api 26 there is no amplitude control to ask for",
         {.apiLevel = 25},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::nullopt), Step(Kind::HasAmplitudeControl)},
         {kService, "hasVibrator()", "vibrate(200)", "hasVibrator()"},
         {kInitialized, VibrateWarning(": Legacy called")},
         {false}},
        {"without amplitudes the timings play alone, even with amplitude control",
         {.apiLevel = 30},
         Bridge::logLevel::Warning,
         {Play({10, 20}, std::nullopt, 0)},
         {kService, "hasVibrator()", "createWaveform([10,20],0)", "vibrate(effect)"},
         {kInitialized, VibrateWarning(": Effect called")}},
        {"without a pattern nothing plays",
         {.apiLevel = 30},
         Bridge::logLevel::Warning,
         {Step{Kind::Vibrate, std::nullopt, std::vector<int32_t>{0, 300}},
          Step{Kind::Vibrate, std::nullopt, std::nullopt}},
         {kService, "hasVibrator()", "hasVibrator()"},
         {kInitialized},
         {},
         std::vector<int32_t>{0, 300}},
        {"no running activity: initialised without a vibrator",
         {.apiLevel = 30, .activityPresent = false},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::nullopt), Play(kPattern, std::nullopt), Step(Kind::HasVibrator)},
         {},
         {kInitialized, VibrateWarning(": Device doesn't have Vibrator"),
          VibrateWarning(": Device doesn't have Vibrator")},
         {false}},
        {"no vibrator: the warning on every Vibrate, no cancel",
         {.apiLevel = 30, .vibratorPresent = false},
         Bridge::logLevel::Warning,
         {Play(kPattern, std::vector<int32_t>{0, 0, 0, 0}, -1, true), Play(kPattern, std::nullopt),
          Step(Kind::Cancel)},
         {kService, "hasVibrator()", "hasVibrator()", "hasVibrator()"},
         {kInitialized, VibrateWarning(": Device doesn't have Vibrator"),
          VibrateWarning(": Device doesn't have Vibrator")},
         {},
         std::vector<int32_t>{0, 0, 0, 0}},
        {"initialisation runs once",
         {.apiLevel = 29},
         Bridge::logLevel::Warning,
         {Play({5}, std::nullopt), Play({6}, std::nullopt)},
         {kService, "hasVibrator()", "createWaveform([5],-1)", "vibrate(effect)", "hasVibrator()",
          "createWaveform([6],-1)", "vibrate(effect)"},
         {kInitialized, VibrateWarning(": Effect called"), VibrateWarning(": Effect called")}},
    };
    // The table is a function-local static, so it is built on the first call and the returned
    // reference stays valid for later callers.
    return cases;
}

// Runs one case and returns what can be seen from the caller's side. A Vibrate adds no answer, so
// the answers line up with the query steps alone, in their order.
Outcome RunSteps(const BridgeCase& c) {
    Outcome outcome;
    // Has to exist before the first step, because the initialisation line is logged during the
    // first Vibrate.
    log::Capture capture;
    // The level is static and outlives a case, so it is set every time; otherwise a case would
    // inherit Disabled or Info from the one before.
    Bridge::LogLevel = c.logLevel;
    for (const Step& step : c.steps) {
        switch (step.kind) {
            case Step::Kind::Vibrate: {
                // A copy, because the case is const and shared while the bridge clamps in place.
                // The view below points into this copy, which therefore has to live until the call
                // has returned.
                std::optional<std::vector<int32_t>> amplitudes = step.amplitudes;
                std::optional<std::span<int32_t>> view;
                if (amplitudes) {
                    view = std::span<int32_t>(*amplitudes);
                }
                // An absent pattern is passed on as absent, not as an empty span, since the bridge
                // has a case of its own for it. The elements are const, so no copy is needed.
                std::optional<std::span<const int64_t>> pattern;
                if (step.pattern) {
                    pattern = std::span<const int64_t>(*step.pattern);
                }
                Bridge::Vibrate(pattern, view, step.repeat, step.cancel);
                // Only a step that brought amplitudes overwrites the result. In the case without a
                // pattern the second step has none, so {0, 300} from the first step remains.
                if (amplitudes) {
                    outcome.amplitudesAfter = amplitudes;
                }
                break;
            }
            case Step::Kind::Cancel:
                Bridge::Cancel();
                break;
            case Step::Kind::HasVibrator:
                // Both kinds of query append to the same list, so the expected {true, true} means
                // vibrator first, then amplitude control, as the steps are ordered.
                outcome.answers.push_back(Bridge::HasVibrator());
                break;
            case Step::Kind::HasAmplitudeControl:
                outcome.answers.push_back(Bridge::HasAmplitudeControl());
                break;
        }
    }
    // Read after the last step, so the lines of all steps end up in one list in the order they
    // were logged.
    for (const log::Entry& entry : capture.Entries()) {
        outcome.log.push_back(java::LogEntryText(entry));
    }
    return outcome;
}

// Turns the sentence into an identifier for use as a test name, where GoogleTest does not accept
// spaces or punctuation. Each such character becomes one underscore, so "5, 0" gives "5__0". Two
// names that differ only in punctuation could therefore collide.
std::string CaseName(const BridgeCase& c) {
    std::string name;
    for (char ch : c.name) {
        // std::isalnum is undefined for negative values other than EOF, and char may be signed,
        // hence the cast.
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

}  // namespace vornik::bridge_test
