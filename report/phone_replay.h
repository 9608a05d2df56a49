#pragma once

// A traced request played again on other phones. Not drawn by hand: the request is replayed
// through the vibration bridge on a simulated phone of each profile, so the report shows exactly
// what the bridge would do there.

#include <string>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/java/device_profile.h"
#include "platform/vibration/bridge_path.h"
#include "platform/vibration/vibration_timeline.h"
#include "report/trace_reading.h"

namespace vornik::report {

struct ComparedPhone {
    std::string name;  // "No amplitude control, API 30": the phone's, as the window names it
    java::DeviceProfile profile;
    actuator::ActuatorProfile motor;  // what a hand feels of what it plays
    // The bridge plays on/off as pulses for the motor rather than at the threshold.
    bool pulses = false;
};

// The phones every vibration is compared on, after the tour's own: those of the shared list
// (platform/vibration/phone.h) that lack amplitude control or are below API 26, in its order;
// the first that plays on/off (API 26+, no amplitude control) twice, at the threshold and then as
// pulses (named "..., pulse").
std::vector<ComparedPhone> ComparedPhones();

struct PhonePlay {
    vibration::BridgePath path = vibration::BridgePath::None;
    std::vector<vibration::WaveformStep> steps;
};

// Replays the request through a bridge of its own on a fresh simulated phone with this profile;
// with `pulses`, on/off is played as pulses for `motor`.
PhonePlay PlayOn(const TracedVibration& vibration, const java::DeviceProfile& profile,
                 bool pulses = false, const actuator::ActuatorProfile& motor = {});

// The steps of a request as the tour's phone (one with amplitude control) played it: what the
// trace says was asked, without a replay.
std::vector<vibration::WaveformStep> TracedSteps(const TracedVibration& vibration);

}  // namespace vornik::report
