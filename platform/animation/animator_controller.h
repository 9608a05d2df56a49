#pragma once

// The state machine an Animator runs: bool parameters, states that each play a clip, and
// transitions between them. Shared, immutable data: many animators may run one controller.
//
// Each animator step: the first transition (in list order) whose conditions all hold, and
// whose exit time has come if it has one, moves the animator to its target state, which starts
// its clip from the beginning; one transition per step at most. A transition from any state
// (from = kAnyState) is never taken into the state that is already current.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace vornik::animation {

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the state holds the pose it found
    float speed = 1.0f;
};

struct TransitionCondition {
    std::string parameter;
    bool value = true;  // the parameter must equal this
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index
    int to = 0;
    std::vector<TransitionCondition> conditions;
    // With an exit time, the transition also waits until the state's normalized time (1 per
    // clip length played) reaches exitTime.
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    // The index of the state with this name, or -1.
    int FindState(std::string_view stateName) const;
    // Empty when every index and parameter name refers to something, otherwise what does not.
    std::string Problem() const;
};

}  // namespace vornik::animation
