/*
 * Checks the warnings predicted for a waveform on a given phone, and that they agree with what the
 * real bridge plays on a simulated device. Steps builds waveforms in the players' layout,
 * WarningsOnPhone judges them, and Kinds reduces the result to something easy to compare. The
 * later tests also send the same arrays through the bridge, which writes into the amplitudes it is
 * given, so they work on copies or build the waveform again.
 */
#include "platform/vibration/phone_warnings.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "platform/vibration/phone.h"
#include "playback/android/vibration_bridge.h"

namespace vornik::vibration {
namespace {

using actuator::WaveformWarningKind;
using K = WaveformWarningKind;
using Bridge = Vornik::HapticProviders::GenericAndroidDevice::VibrationBridge;

// A waveform as our players make it: a 0 ms and a 5 ms entry per step, at one amplitude.
struct Waveform {
    // Both vectors have the same length and are read together: amplitudes[i] belongs to
    // timings[i].
    std::vector<std::int64_t> timings;
    std::vector<std::int32_t> amplitudes;
};

// Each run is a level and a count of 5 ms steps. {{255, 2}} gives timings 0, 5, 0, 5 and
// amplitudes 255 four times, which is 10 ms at full strength.
Waveform Steps(std::initializer_list<std::pair<std::int32_t, int>> runs) {
    Waveform w;
    for (const auto& [level, count] : runs) {
        for (int i = 0; i < count; ++i) {
            w.timings.insert(w.timings.end(), {0, 5});
            w.amplitudes.insert(w.amplitudes.end(), {level, level});
        }
    }
    return w;
}

// Keeps order and duplicates, so a comparison with an expected list also fixes the order in which
// the warnings come.
std::vector<WaveformWarningKind> Kinds(const std::vector<actuator::WaveformWarning>& warnings) {
    std::vector<WaveformWarningKind> kinds;
    for (const auto& warning : warnings) {
        kinds.push_back(warning.kind);
    }
    return kinds;
}

// Small materials, each on every phone of the list: what each phone's vibrator and motor make of
// the same request.
TEST(PhoneWarnings, MaterialsOnEveryPhone) {
    struct Case {
        const char* name;
        Waveform waveform;
        // flagship, coin, plain, budget, old
        std::vector<std::vector<WaveformWarningKind>> expected;
    };
    // The durations follow from the counts: 8 steps are 40 ms, 2 are 10 ms and 60 are 300 ms.
    // Levels 90 and 100 are at or below the on/off threshold of 125, so they vanish on the plain
    // and budget phones, while 200 stays on there and the long ramp warns only of its length.
    const std::vector<Case> cases = {
        {"a firm 40 ms tap is felt everywhere but on the budget motor",
         Steps({{255, 8}, {0, 4}}),
         {{}, {}, {}, {K::ShortBurst}, {}}},
        {"a 10 ms tap is short for every motor",
         Steps({{0, 2}, {255, 2}, {0, 4}}),
         {{K::ShortBurst}, {K::ShortBurst}, {K::ShortBurst}, {K::ShortBurst}, {}}},
        {"a soft buzz is silent without amplitude control",
         Steps({{100, 10}, {0, 2}}),
         {{}, {}, {K::Silent}, {K::Silent}, {}}},
        {"a loud tap and a soft one: the soft one vanishes",
         Steps({{255, 6}, {0, 4}, {90, 6}, {0, 2}}),
         {{}, {}, {K::PartlyLost}, {K::ShortBurst, K::PartlyLost}, {}}},
        {"a long ramp may glitch on API 30 and below",
         Steps({{200, 60}}),
         {{}, {}, {K::LongWaveformOld}, {K::LongWaveformOld}, {}}},
        {"silence warns of nothing", Steps({{0, 10}}), {{}, {}, {}, {}, {}}},
    };
    const std::vector<Phone>& phones = Phones();
    // The expected lists are indexed by position in the phone list, so adding, removing or moving
    // a phone means changing every row of the table.
    ASSERT_EQ(phones.size(), 5u);
    for (const Case& c : cases) {
        for (size_t p = 0; p < phones.size(); ++p) {
            SCOPED_TRACE(std::string(c.name) + " on " + phones[p].name);
            const auto warnings = WarningsOnPhone(phones[p].device, phones[p].motor,
                                                  c.waveform.timings, c.waveform.amplitudes);
            EXPECT_EQ(Kinds(warnings), c.expected[p]);
            for (const auto& warning : warnings) {
                EXPECT_FALSE(warning.text.empty());
            }
        }
    }
}

TEST(PhoneWarnings, SayWhatIsLostAndWhere) {
    const Phone& plain = *FindPhone("plain");
    // The runs last 30, 15, 20, 10, 30, 10 and 20 ms. The level 90 tap therefore starts at 30 + 15
    // = 45 ms and the level 60 tap at 45 + 20 + 10 + 30 + 10 = 115 ms, the two times in the text.
    const Waveform taps = Steps({{255, 6}, {0, 3}, {90, 4}, {0, 2}, {255, 6}, {0, 2}, {60, 4}});
    const auto warnings = WarningsOnPhone(plain.device, plain.motor, taps.timings, taps.amplitudes);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0].text,
              "steps at or below 125 vanish on a phone without amplitude control: the taps at 45 "
              "and 115 ms are not felt");
    EXPECT_EQ(warnings[0].atMs, 45);

    // With no step above the threshold nothing is left to feel, so the text speaks of the whole
    // waveform and lists no times.
    const Waveform soft = Steps({{100, 4}});
    EXPECT_EQ(WarningsOnPhone(plain.device, plain.motor, soft.timings, soft.amplitudes).at(0).text,
              "silent on a phone without amplitude control: every step is at or below 125");
}

// The bridge raises every 0 to 1 in the player's own arrays: the warnings are the same before
// and after it played them.
TEST(PhoneWarnings, AreTheSameBeforeAndAfterTheBridgeClampsTheArrays) {
    Waveform w = Steps({{0, 2}, {255, 2}, {0, 4}, {200, 1}, {0, 3}});
    for (const Phone& phone : Phones()) {
        SCOPED_TRACE(phone.name);
        const auto before = WarningsOnPhone(phone.device, phone.motor, w.timings, w.amplitudes);
        // The bridge writes through the span, so it gets a copy and w keeps its zeros for the
        // comparison below.
        Waveform played = w;
        java::SimulatedDevice device(phone.device, [] { return 0.0; });
        const log::Capture quiet;
        Bridge bridge(&device);
        bridge.Vibrate(played.timings, std::span<std::int32_t>(played.amplitudes), -1, false);
        EXPECT_NE(played.amplitudes, w.amplitudes) << "the bridge clamped them";
        const auto after =
            WarningsOnPhone(phone.device, phone.motor, played.timings, played.amplitudes);
        // Equal kinds imply equal sizes, so this has to stop the test before after[i] is indexed
        // with the size of before.
        ASSERT_EQ(Kinds(after), Kinds(before));
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].text, before[i].text);
        }
    }
}

// The threshold the warnings assume is the one the bridge plays by: 126 is on, 125 is off.
TEST(PhoneWarnings, TheThresholdIsTheBridges) {
    const Phone& plain = *FindPhone("plain");
    // Level 125 should give no on time and a Silent warning, level 126 some on time and no such
    // warning.
    for (const std::int32_t level : {kOnOffThreshold, kOnOffThreshold + 1}) {
        SCOPED_TRACE(level);
        Waveform w = Steps({{level, 8}});
        java::SimulatedDevice device(plain.device, [] { return 0.0; });
        const log::Capture quiet;
        Bridge bridge(&device);
        bridge.Vibrate(w.timings, std::span<std::int32_t>(w.amplitudes), -1, false);
        const std::optional<java::Vibration> playing = device.Playing();
        ASSERT_TRUE(playing.has_value());
        bool on = false;
        // Android reads a waveform without amplitudes as alternating off and on times, starting
        // with off, so the odd entries are the on times.
        for (size_t i = 1; i < playing->timings.size(); i += 2) {
            on |= playing->timings[i] > 0;
        }
        // Built afresh, so the prediction does not depend on anything the bridge did to w.
        const Waveform again = Steps({{level, 8}});
        const bool silent =
            Kinds(WarningsOnPhone(plain.device, plain.motor, again.timings, again.amplitudes)) ==
            std::vector<WaveformWarningKind>{K::Silent};
        EXPECT_EQ(silent, !on);
    }
}

}  // namespace
}  // namespace vornik::vibration
