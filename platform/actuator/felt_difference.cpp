/*
 * Scores two envelopes by pairing their samples by index.
 */
#include "platform/actuator/felt_difference.h"

#include <algorithm>
#include <cmath>

namespace vornik::actuator {

double RmsDifference(const FeltEnvelope& a, const FeltEnvelope& b) {
    // The longer length is also the divisor: {1, 1} against {1} gives sqrt(1/2), about 0.71.
    const size_t count = std::max(a.values.size(), b.values.size());
    // Without this, 0 / 0 below would give NaN.
    if (count == 0) {
        return 0;
    }
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double x = i < a.values.size() ? a.values[i] : 0.0;
        const double y = i < b.values.size() ? b.values[i] : 0.0;
        sum += (x - y) * (x - y);
    }
    return std::sqrt(sum / static_cast<double>(count));
}

}  // namespace vornik::actuator
