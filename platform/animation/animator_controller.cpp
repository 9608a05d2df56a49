/*
 * Looks up states by name and checks that a controller's indices and parameter names refer to
 * entries in its own lists. Both are read-only linear scans, and Problem stops at the first
 * mismatch, so one message may hide others.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>

namespace vornik::animation {

// With duplicate names the lowest index wins; the comparison is exact, case included.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string AnimatorController::Problem() const {
    const int count = static_cast<int>(states.size());
    if (count == 0) {
        return {};
    }
    if (defaultState < 0 || defaultState >= count) {
        return "default state " + std::to_string(defaultState) + " is not a state";
    }
    for (const AnimatorTransition& transition : transitions) {
        // kAnyState is accepted as a source but not as a target: with 3 states, -1 to 2 passes,
        // while 0 to 3 and 2 to -1 are reported.
        if ((transition.from != AnimatorTransition::kAnyState &&
             (transition.from < 0 || transition.from >= count)) ||
            transition.to < 0 || transition.to >= count) {
            return "a transition from " + std::to_string(transition.from) + " to " +
                   std::to_string(transition.to) + " names a state that does not exist";
        }
        for (const TransitionCondition& condition : transition.conditions) {
            const bool known = std::any_of(
                parameters.begin(), parameters.end(),
                [&](const AnimatorParameter& p) { return p.name == condition.parameter; });
            if (!known) {
                return "a transition tests parameter '" + condition.parameter +
                       "', which does not exist";
            }
        }
    }
    return {};
}

}  // namespace vornik::animation
