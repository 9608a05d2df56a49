#pragma once

// The one printed form of the simulated device's calls and of log lines, shared by the haptics
// tool, the headless host's trace and the desktop preview, so every tool shows a vibration the
// same way.
//
// JSON lines (one object per call, keys in this order; no time, which the trace adds its own
// way):
//   {"call":"createWaveform","timings":[0,5,5,0],"amplitudes":[200,200,1,1],"repeat":-1}
//   {"call":"createWaveform","timings":[0,5,5,0],"repeat":-1}    (the timing-only overload)
//   {"call":"vibrate","milliseconds":200}   {"call":"vibrate","effect":true}
//   {"call":"cancel"}   {"call":"hasVibrator"}   {"call":"hasAmplitudeControl"}
//   {"call":"getSystemService","name":"vibrator"}
//   {"field":"SDK_INT","value":30}   {"field":"currentActivity","value":"android.app.Activity"}
// A call that threw adds "error":"java.lang.IllegalArgumentException: ...". Log lines:
//   {"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Effect called"}
//
// Text lines, the same calls written the way Java code reads:
//   createWaveform([0,5,5,0],[200,200,1,1],-1)   vibrate(200)   vibrate(effect)   cancel()
//   getSystemService("vibrator")   SDK_INT -> 30   currentActivity -> null
// with " !! <exception>" appended when the call threw, and "[warning] <text>" for log lines.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/java/device_call.h"
#include "platform/log/log.h"

namespace vornik::java {

nlohmann::ordered_json DeviceCallJson(const DeviceCall& call);
nlohmann::ordered_json LogEntryJson(const log::Entry& entry);

std::string DeviceCallText(const DeviceCall& call);
std::string LogEntryText(const log::Entry& entry);

}  // namespace vornik::java
