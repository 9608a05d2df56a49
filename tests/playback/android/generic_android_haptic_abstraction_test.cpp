/*
 * Drives the bridge against a phone simulated in C++ and checks the calls it makes, the lines it
 * logs and the handles it holds. The fixture installs a new simulated phone as the Java runtime,
 * the first Vibrate connects the static bridge to it, and the tests compare the phone's recorded
 * calls with expected text. The shared table of cases runs through this path, and separate tests
 * cover a missing runtime, initialisation, Java errors, pulse rendering and moving between phones.
 * Since the bridge's state and settings are static, each test must start disconnected and end with
 * the defaults restored.
 */
#include "playback/android/generic_android_haptic_abstraction.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/java/simulated_device.h"
#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"
#include "playback/pulse/pulse_renderer.h"
#include "tests/playback/android/bridge_cases.h"

namespace vornik::bridge_test {
namespace {

// Keeps the method calls in order and drops field reads: "SDK_INT -> 31" goes, "hasVibrator()"
// stays. A test that cares about field reads has to walk Calls() itself.
std::vector<std::string> MethodCalls(const java::SimulatedDevice& device) {
    std::vector<std::string> calls;
    for (const java::DeviceCall& call : device.Calls()) {
        if (!call.IsField()) {
            calls.push_back(java::DeviceCallText(call));
        }
    }
    return calls;
}

// A fresh bridge on a simulated phone for each test.
class BridgeOnSimulatedDevice : public ::testing::Test {
  protected:
    // The phone is already installed at this point, as members are built before SetUp;
    // disconnecting makes the test's first Vibrate initialise on it.
    void SetUp() override { Bridge::Disconnect(); }
    void TearDown() override {
        // Must precede the reference counts below: a connected bridge rightly keeps two global
        // handles, which would otherwise be reported as leaks.
        Bridge::Disconnect();
        // The cases set their own settings; the next one starts from the defaults.
        Bridge::LogLevel = Bridge::logLevel::Warning;
        // The pulse test changes these two, while other tests expect on/off playing at the
        // threshold.
        Bridge::OnOffRendering = Bridge::onOffRendering::Threshold;
        Bridge::PulseMotor = {};
        EXPECT_EQ(device.LiveLocalRefs(), 0u) << "a temporary handle leaked";
        EXPECT_EQ(device.LiveGlobalRefs(), 0u);
    }
    // Declared before installed, so it is destroyed after it: the runtime is uninstalled while the
    // phone still exists.
    java::SimulatedDevice device;
    java::ScopedJavaRuntime installed{&device};
};

class BridgeTable : public BridgeOnSimulatedDevice,
                    public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeTable, CallsAndLogLines) {
    const BridgeCase& c = GetParam();
    // Set before the first step, because the API level is read once at initialisation and a later
    // change in place would go unnoticed until the bridge reconnects.
    device.SetProfile(c.profile);
    const Outcome outcome = RunSteps(c);
    EXPECT_EQ(MethodCalls(device), c.calls);
    EXPECT_EQ(outcome.log, c.log);
    EXPECT_EQ(outcome.answers, c.answers);
    // Most useful for amplitudes the bridge may rewrite in the caller's array; a case without an
    // expectation skips the check.
    if (c.amplitudesAfter) {
        EXPECT_EQ(outcome.amplitudesAfter, c.amplitudesAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, BridgeTable, ::testing::ValuesIn(BridgeCases()),
                         [](const auto& info) { return CaseName(info.param); });

TEST_F(BridgeOnSimulatedDevice, NotOnAndroidWithoutARuntime) {
    // Replaces the fixture's phone with no runtime until the end of the test, then puts it back.
    const java::ScopedJavaRuntime none(nullptr);
    log::Capture capture;
    std::vector<int64_t> pattern = {0, 5};
    // Both values of the cancel flag are tried, and each call should give one warning.
    Bridge::Vibrate(pattern, std::nullopt, -1, true);
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    Bridge::Cancel();
    EXPECT_FALSE(Bridge::HasVibrator());
    EXPECT_FALSE(Bridge::HasAmplitudeControl());
    // Two warnings for two Vibrate calls: Cancel and the two queries stay quiet. The count of all
    // entries below also rules out lines at other levels.
    EXPECT_EQ(capture.Texts(log::Level::Warning),
              (std::vector<std::string>{"VORNIK_LOG ||| Vibrate (): Not initialized",
                                        "VORNIK_LOG ||| Vibrate (): Not initialized"}));
    EXPECT_EQ(capture.Entries().size(), 2u);
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(BridgeOnSimulatedDevice, InitialisationReadsTheDeviceOnceInOrder) {
    // The ids differ from Android's own, where EFFECT_CLICK is 0 and EFFECT_TICK is 2, so the
    // checks below pass only if the bridge took them from this phone.
    device.SetProfile({.apiLevel = 31,
                       .effectClick = 10,
                       .effectDoubleClick = 11,
                       .effectHeavyClick = 12,
                       .effectTick = 13});
    std::vector<int64_t> pattern = {0, 5};
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    std::vector<std::string> reads;
    // Walks the raw call list instead of using MethodCalls, because the field reads are the point
    // here.
    for (const java::DeviceCall& call : device.Calls()) {
        reads.push_back(java::DeviceCallText(call));
    }
    // The whole log is compared, so a value read twice or out of turn fails the test. The API
    // level comes first, and the vibrator is fetched before the effect constants.
    EXPECT_EQ(reads,
              (std::vector<std::string>{
                  "SDK_INT -> 31", "currentActivity -> android.app.Activity",
                  "getSystemService(\"vibrator\")", "DEFAULT_AMPLITUDE -> -1", "EFFECT_CLICK -> 10",
                  "EFFECT_DOUBLE_CLICK -> 11", "EFFECT_HEAVY_CLICK -> 12", "EFFECT_TICK -> 13",
                  "hasVibrator()", "createWaveform([0,5],-1)", "vibrate(effect)"}));
    EXPECT_EQ(Bridge::PredefinedEffect::EFFECT_CLICK, 10);
    EXPECT_EQ(Bridge::PredefinedEffect::EFFECT_TICK, 13);
    // The handles kept for the process: the vibrator and VibrationEffect, nothing else.
    EXPECT_EQ(device.LiveGlobalRefs(), 2u);
    EXPECT_EQ(device.LiveLocalRefs(), 0u);
}

TEST_F(BridgeOnSimulatedDevice, AJavaErrorLeavesVibrateWithItsHandlesReleased) {
    device.SetProfile({.apiLevel = 30});
    log::Capture capture;
    std::vector<int64_t> pattern = {0, 5, 0, 5};
    std::vector<int32_t> amplitudes = {9, 9, 9, 9};
    try {
        Bridge::Vibrate(pattern, amplitudes, 4, false);  // a repeat index past the end
        ADD_FAILURE() << "Vibrate did not throw";
    } catch (const java::JavaException& error) {
        EXPECT_EQ(error.ClassName(), "java.lang.IllegalArgumentException");
        EXPECT_EQ(error.Message(),
                  "repeat index must be within the bounds of the timings array (timings.length=4, "
                  "index=4)");
    }
    EXPECT_EQ(device.LiveLocalRefs(), 0u);
    // The line that announces an effect must not appear when building that effect failed.
    EXPECT_FALSE(capture.Contains(log::Level::Warning,
                                  "VORNIK_LOG ||| Vibrate (): Effect with amplitudes called"));
    // Now the effect is built and the last call fails, so one more handle is live when the
    // exception passes through Vibrate.
    device.FailNextCall("vibrate", "java.lang.SecurityException", "VIBRATE permission missing");
    EXPECT_THROW(Bridge::Vibrate(pattern, amplitudes, -1, false), java::JavaException);
    EXPECT_EQ(device.LiveLocalRefs(), 0u) << "the effect is released on the way out";
    Bridge::Vibrate(pattern, amplitudes, -1, false);  // the bridge keeps working
    EXPECT_EQ(java::DeviceCallText(device.Calls().back()), "vibrate(effect)");
}

TEST_F(BridgeOnSimulatedDevice, AFailedInitialisationIsRetriedByTheNextVibrate) {
    device.SetProfile({.apiLevel = 30});
    std::vector<int64_t> pattern = {0, 5};
    // Fails partway through initialisation: getSystemService has already answered when
    // DEFAULT_AMPLITUDE is read. FailNextCall accepts a field's name as well as a method's.
    device.FailNextCall("DEFAULT_AMPLITUDE", "java.lang.RuntimeException", "boom");
    EXPECT_THROW(Bridge::Vibrate(pattern, std::nullopt, -1, false), java::JavaException);
    EXPECT_EQ(device.LiveLocalRefs(), 0u);
    // Created after the failed attempt, so the line found below can only come from the retry.
    log::Capture capture;
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    EXPECT_TRUE(
        capture.Contains(log::Level::Info, "VORNIK_LOG ||| Vibration component initialized"));
    EXPECT_EQ(java::DeviceCallText(device.Calls().back()), "vibrate(effect)");
    // The retry replaced what the failed attempt kept instead of leaking it.
    EXPECT_EQ(device.LiveGlobalRefs(), 2u);
    // One read per attempt: the retry starts again from the API level instead of resuming where
    // the first one stopped.
    EXPECT_EQ(std::count_if(device.Calls().begin(), device.Calls().end(),
                            [](const java::DeviceCall& call) { return call.member == "SDK_INT"; }),
              2);
}

// Asked for pulses, a phone without amplitude control gets the renderer's timings for the phone's
// motor in place of the threshold's, with the same lines around them; the other paths and the
// requests pulses cannot keep are played as without the setting, the latter with a line saying why.
TEST_F(BridgeOnSimulatedDevice, PulsesReplaceTheThresholdOnlyWhereAsked) {
    // Six pairs of 0 ms and 5 ms, 30 ms in all; the levels fall from 100 to 60 to 30, each
    // covering two pairs, or 10 ms.
    const std::vector<int64_t> pattern = {0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5};
    const std::vector<int32_t> levels = {100, 100, 100, 100, 60, 60, 60, 60, 30, 30, 30, 30};
    const actuator::ActuatorProfile motor{160, 160, 30};
    // The expected timings come from the same renderer the bridge uses, so this test checks when
    // pulses are chosen and passed on, not whether their numbers are right.
    const auto pulses = playback::pulse::RenderPulses(motor, pattern, levels);
    ASSERT_TRUE(pulses);
    // Builds the expected call text; the compact JSON dump has no spaces, so {5, 0} gives
    // "createWaveform([5,0],-1)".
    const auto waveform = [](const std::vector<int64_t>& timings) {
        nlohmann::json json = timings;
        return "createWaveform(" + json.dump() + ",-1)";
    };
    // Plays once and returns only the createWaveform calls of that play. The log is cleared first,
    // so results do not pile up from one use to the next.
    const auto play = [&](int32_t repeat, const std::vector<int64_t>& timings) {
        device.ClearCalls();
        // Vibrate takes a writable span, so each play gets its own copy and levels stays as it
        // was.
        std::vector<int32_t> amplitudes = levels;
        Bridge::Vibrate(timings, std::span<int32_t>(amplitudes), repeat, false);
        std::vector<std::string> calls = MethodCalls(device);
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const std::string& call) {
                                       return !call.starts_with("createWaveform");
                                   }),
                    calls.end());
        return calls;
    };
    device.SetProfile({.apiLevel = 30, .amplitudeControl = false});
    const std::vector<std::string> threshold = play(-1, pattern);
    // Every level here is under the threshold, so each 5 ms moves from the on slot to the off
    // slot: {0, 5} becomes {5, 0}, and the motor never runs.
    ASSERT_EQ(threshold,
              (std::vector<std::string>{waveform({5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0})}));

    Bridge::OnOffRendering = Bridge::onOffRendering::Pulse;
    Bridge::PulseMotor = motor;
    {
        log::Capture capture;
        EXPECT_EQ(play(-1, pattern), (std::vector<std::string>{waveform(*pulses)}));
        // A single 30 would be one off period as long as the whole pattern, that is, silence.
        EXPECT_NE(*pulses, (std::vector<int64_t>{30}));  // felt, where the threshold is silent
        EXPECT_EQ(capture.Texts(log::Level::Warning),
                  (std::vector<std::string>{
                      "VORNIK_LOG ||| Vibrate (): Device doesn't have Amplitude Control, but "
                      "Amplitudes was set",
                      "VORNIK_LOG ||| Vibrate (): Effect called"}));
    }
    {
        log::Capture capture;
        // With a repeat index the request falls back to the threshold timings, and the index 2 is
        // still passed on.
        EXPECT_EQ(play(2, pattern),
                  (std::vector<std::string>{"createWaveform([5,0,5,0,5,0,5,0,5,0,5,0],2)"}));
        std::vector<int64_t> tooLong = pattern;
        // The other five steps add 25 ms to this one, so the total lies just over the limit.
        tooLong[1] = playback::pulse::VALUE_MaximumPulseWaveformMs;
        EXPECT_EQ(play(-1, tooLong).size(), 1u);
        EXPECT_TRUE(capture.Contains(log::Level::Warning,
                                     "VORNIK_LOG ||| Vibrate (): Pulses need a waveform played "
                                     "once: played on/off at the threshold"));
        EXPECT_TRUE(capture.Contains(log::Level::Warning,
                                     "VORNIK_LOG ||| Vibrate (): Pulses need a waveform of at most "
                                     "2 minutes: played on/off at the threshold"));
    }
    // Pulse is still set, but a phone with amplitude control gets the pattern and levels
    // unchanged.
    device.SetProfile({.apiLevel = 30, .amplitudeControl = true});
    EXPECT_EQ(play(-1, pattern),
              (std::vector<std::string>{"createWaveform([0,5,0,5,0,5,0,5,0,5,0,5],[100,100,100,"
                                        "100,60,60,60,60,30,30,30,30],-1)"}));
}

// Who the bridge is bound to: the program's bridge follows the installed runtime and lets go of a
// phone before it goes; a bridge of its own stays on its own phone and leaves the program's alone.
TEST_F(BridgeOnSimulatedDevice, TheProgramsBridgeLetsGoOfAPhoneWhenTheInstalledRuntimeChanges) {
    std::vector<int64_t> pattern = {0, 5};
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    ASSERT_EQ(device.LiveGlobalRefs(), 2u);
    {
        // API level 25 predates VibrationEffect, so a play there shows up as a plain vibrate with
        // a duration, easy to tell from the first phone's vibrate(effect).
        java::SimulatedDevice other({.apiLevel = 25});
        const java::ScopedJavaRuntime swapped(&other);
        // Checked before the next Vibrate: the release happens on the swap itself, while the first
        // phone can still take its handles back.
        EXPECT_EQ(device.LiveGlobalRefs(), 0u) << "released through the phone that made them";
        Bridge::Vibrate(pattern, std::nullopt, -1, false);
        EXPECT_EQ(MethodCalls(other).back(), "vibrate(200)") << "connected to the new phone";
        EXPECT_EQ(device.Calls().back().member, "vibrate") << "nothing more on the old one";
    }
    // Back on the first phone, now given another API level in place: the level is read again.
    const std::size_t before = device.Calls().size();
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    // The count taken before the call points at the first new entry. A read of SDK_INT there means
    // a full initialisation; 33 is the profile's default, as this test has set none yet.
    EXPECT_EQ(java::DeviceCallText(device.Calls()[before]), "SDK_INT -> 33");
    device.SetProfile({.apiLevel = 25});
    // Changing the profile in place installs nothing, so the change has to be announced for the
    // bridge to let go.
    java::AnnounceJavaRuntimeChange();
    EXPECT_EQ(device.LiveGlobalRefs(), 0u);
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    EXPECT_EQ(MethodCalls(device).back(), "vibrate(200)");
}

TEST_F(BridgeOnSimulatedDevice, ABridgeOfItsOwnPlaysOnItsOwnPhoneAlone) {
    std::vector<int64_t> pattern = {0, 5, 0, 5};
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    const std::size_t programCalls = device.Calls().size();
    // Never installed as the runtime; only the bridge built on it below can reach it.
    java::SimulatedDevice replay({.apiLevel = 30, .amplitudeControl = false});
    {
        log::Capture quiet;
        Vornik::HapticProviders::GenericAndroidDevice::VibrationBridge own(&replay);
        std::vector<int32_t> amplitudes = {200, 200, 100, 100};
        own.Vibrate(pattern, amplitudes, -1, false);
        EXPECT_EQ(MethodCalls(replay).back(), "vibrate(effect)");
        // The final call shows only "effect", so the timings are read from the call before it. The
        // 200 pair stays on as 0,5 and the 100 pair falls under the threshold and becomes 5,0.
        EXPECT_EQ(java::DeviceCallText(replay.Calls()[replay.Calls().size() - 2]),
                  "createWaveform([0,5,5,0],-1)");
        // Disconnected by hand so that the handle count can be checked while both bridge and phone
        // still exist.
        own.Disconnect();
        EXPECT_EQ(replay.LiveGlobalRefs(), 0u);
    }
    EXPECT_EQ(device.Calls().size(), programCalls) << "the program's phone heard nothing";
    EXPECT_EQ(device.LiveGlobalRefs(), 2u) << "and the program's bridge is still connected";
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    // Going straight to hasVibrator(), with no SDK_INT read first, shows that the program's bridge
    // did not have to initialise again.
    EXPECT_EQ(java::DeviceCallText(device.Calls()[programCalls]), "hasVibrator()");
}

}  // namespace
}  // namespace vornik::bridge_test
