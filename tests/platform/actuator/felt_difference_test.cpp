/*
 * Checks RmsDifference against root mean squares worked out by hand, for envelopes of equal,
 * unequal and zero length.
 */
#include "platform/actuator/felt_difference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vornik::actuator {
namespace {

// Only the samples are set; peak is left as constructed.
FeltEnvelope Of(std::vector<float> values) {
    FeltEnvelope felt;
    felt.values = std::move(values);
    return felt;
}

// The shorter envelope counts as still after its end, so stopping early is charged for.
TEST(FeltDifference, RootMeanSquareOverTheLongerOfTheTwo) {
    struct Case {
        std::vector<float> a, b;
        double rms;
    };
    // Two empty envelopes must give 0, not 0/0. In the last case the differences are 0.2 and 0.2 -
    // 0, so the mean square is 0.08 / 2 = 0.04.
    for (const Case& c :
         std::vector<Case>{{{}, {}, 0.0},
                           {{0.5f, 0.5f}, {0.5f, 0.5f}, 0.0},
                           {{1.0f, 0.0f}, {0.0f, 0.0f}, std::sqrt(0.5)},
                           {{0.6f, 0.6f, 0.6f, 0.6f}, {0.6f}, 0.6 * std::sqrt(0.75)},
                           {{0.2f}, {0.4f, 0.2f}, std::sqrt(0.04)}}) {
        EXPECT_NEAR(RmsDifference(Of(c.a), Of(c.b)), c.rms, 1e-6);
        // Swapped arguments must agree, whichever envelope is shorter.
        EXPECT_NEAR(RmsDifference(Of(c.b), Of(c.a)), c.rms, 1e-6);
    }
}

}  // namespace
}  // namespace vornik::actuator
