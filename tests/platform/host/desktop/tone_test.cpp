/*
 * Synthesizes short blocks of sound from an amplitude envelope and measures the samples for
 * loudness, pitch, silence and continuity. Each test hands a buffer, a start time, an envelope
 * from seconds to 0-255, the settings and a running state to the synthesizer, then reads the
 * buffer back, mostly through a peak helper. The state carries the tone from one block to the
 * next, so separate sounds get separate states.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/host/desktop/tone.h"

namespace vornik::desktop {
namespace {

// Looks at the half-open range [from, to) and takes absolute values, so a negative swing counts as
// much as a positive one. An empty range gives 0.
float Peak(const std::vector<float>& samples, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

TEST(Tone, FollowsTheEnvelopeAtTheActuatorsPitch) {
    ToneSettings settings;
    settings.sampleRate = 48000;
    // Full strength for 100 ms, then 40 % for 100 ms, then still.
    const Envelope envelope = [](double t) { return t < 0.1 ? 255 : t < 0.2 ? 102 : 0; };
    std::vector<float> samples(48000 * 3 / 10);
    ToneState state;
    SynthesizeTone(samples, 0, envelope, settings, state);

    // At 48000 samples a second, 2400 to 4800 is 50 to 100 ms and 7200 to 9600 is 150 to 200 ms.
    // Skipping the first half of each part keeps the change of level out of the measurement.
    const float loud = Peak(samples, 2400, 4800);
    const float soft = Peak(samples, 7200, 9600);
    EXPECT_NEAR(loud, settings.volume, settings.volume * 0.1f);
    // 102 / 255 = 0.4, so loudness is expected to follow the envelope linearly.
    EXPECT_NEAR(soft / loud, 0.4f, 0.05f);
    EXPECT_LT(Peak(samples, 10800, samples.size()), 1e-3f);

    // Upward zero crossings over the loud part count the pitch.
    int crossings = 0;
    for (size_t i = 1; i < 4800; ++i) {
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    }
    EXPECT_NEAR(crossings, 17, 1);  // 170 Hz for 0.1 s
}

TEST(Tone, SilentWithoutEnvelopeAndSeamlessAcrossBlocks) {
    const ToneSettings settings;
    // Filled with 1 beforehand, so a peak of 0 proves that the samples were overwritten with
    // silence rather than left alone.
    std::vector<float> silent(1000, 1.0f);
    ToneState quiet;
    SynthesizeTone(silent, 0, Envelope{}, settings, quiet);
    EXPECT_EQ(Peak(silent, 0, silent.size()), 0.0f);

    // Two blocks in a row sound like one long block: no click at the join.
    const Envelope on = [](double t) { return t < 0.05 ? 200 : 60; };
    std::vector<float> whole(4800);
    ToneState one;
    SynthesizeTone(whole, 0.01, on, settings, one);
    std::vector<float> first(2000), second(2800);
    ToneState two;
    SynthesizeTone(first, 0.01, on, settings, two);
    // The second block continues with the same state and starts exactly where 2000 samples end; a
    // fresh state or a wrong start time could break the join.
    SynthesizeTone(second, 0.01 + 2000.0 / settings.sampleRate, on, settings, two);
    for (size_t i = 0; i < whole.size(); ++i) {
        const float joined = i < first.size() ? first[i] : second[i - first.size()];
        ASSERT_NEAR(joined, whole[i], 1e-4f) << "sample " << i;
    }
}

TEST(Tone, OutOfRangeAmplitudesAreHeldTo0To255) {
    const ToneSettings settings;
    std::vector<float> samples(4800);
    ToneState state;
    SynthesizeTone(
        samples, 0, [](double) { return 100000; }, settings, state);
    EXPECT_LE(Peak(samples, 0, samples.size()), settings.volume + 1e-4f);
    // The buffer still holds the loud tone from above, so the zero peak also shows it was
    // replaced.
    ToneState negative;
    SynthesizeTone(
        samples, 0, [](double) { return -5; }, settings, negative);
    EXPECT_EQ(Peak(samples, 0, samples.size()), 0.0f);
}

}  // namespace
}  // namespace vornik::desktop
