#pragma once

// How far apart two felt envelopes are: the root mean square of their difference, millisecond by
// millisecond, on the envelope's scale (1 = the steady swing of full strength at resonance). The
// shorter one counts as still after its end, so a vibration that stops early is charged for what
// it leaves out.

#include "platform/actuator/felt_envelope.h"

namespace vornik::actuator {

// 0 when both are empty.
double RmsDifference(const FeltEnvelope& a, const FeltEnvelope& b);

}  // namespace vornik::actuator
