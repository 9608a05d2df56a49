/*
 * Plays a controller on an object: a step takes at most one transition, advances the current clip,
 * poses the parts and then sends the events that were passed. Enabling the animator registers it
 * with AnimationSystem, which calls Step. _state is an index into the controller's states and
 * stays -1 until one is entered, so it is tested before indexing. Parameters are found by hash,
 * whether the caller gives a name or a hash.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/animation/animation_events.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/string_to_hash.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace vornik::animation {

// The controller is shared, while parameter values and playhead are the copy's own. The lists of
// problems already reported are left out, so the copy logs its own warnings.
Animator::Animator(const Animator& other)
    : Described(other),
      speed(other.speed),
      _controller(other._controller),
      _parameters(other._parameters),
      _state(other._state),
      _playhead(other._playhead) {}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Cleared before the checks, so a null or refused controller leaves no parameters or state of
    // the old one behind.
    _parameters.clear();
    _state = -1;
    _playhead.Restart();
    _controller.reset();
    if (controller == nullptr) {
        return;
    }
    if (const std::string problem = controller->Problem(); !problem.empty()) {
        log::Error(std::string(ERROR_BadController) + "'" + controller->name + "': " + problem,
                   Context());
        return;
    }
    _controller = std::move(controller);
    for (const AnimatorParameter& parameter : _controller->parameters) {
        _parameters.push_back(
            Parameter{parameter.name, StringToHash(parameter.name), parameter.defaultValue});
    }
    // A controller without states is accepted, but _state stays -1 and Step does nothing.
    if (!_controller->states.empty()) {
        Enter(_controller->defaultState);
    }
}

Animator::Parameter* Animator::Find(int hash) {
    for (Parameter& parameter : _parameters) {
        if (parameter.hash == hash) {
            return &parameter;
        }
    }
    return nullptr;
}

const Animator::Parameter* Animator::Find(int hash) const {
    return const_cast<Animator*>(this)->Find(hash);
}

void Animator::ReportUnknown(int hash, std::string_view name) const {
    // Remembered by hash, so a name reported once is not reported again when its hash is used.
    if (std::find(_reportedUnknown.begin(), _reportedUnknown.end(), hash) !=
        _reportedUnknown.end()) {
        return;
    }
    _reportedUnknown.push_back(hash);
    const std::string what =
        name.empty() ? "with hash " + std::to_string(hash) : "'" + std::string(name) + "'";
    log::Warning(std::string(WARNING_UnknownParameter) + what, Context());
}

void Animator::SetBool(std::string_view name, bool value) {
    const int hash = StringToHash(name);
    if (Parameter* parameter = Find(hash)) {
        parameter->value = value;
    } else {
        ReportUnknown(hash, name);
    }
}

void Animator::SetBool(int hash, bool value) {
    if (Parameter* parameter = Find(hash)) {
        parameter->value = value;
    } else {
        ReportUnknown(hash, {});
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int hash = StringToHash(name);
    if (const Parameter* parameter = Find(hash)) {
        return parameter->value;
    }
    ReportUnknown(hash, name);
    return false;
}

bool Animator::GetBool(int hash) const {
    if (const Parameter* parameter = Find(hash)) {
        return parameter->value;
    }
    ReportUnknown(hash, {});
    return false;
}

void Animator::Play(std::string_view stateName) {
    // Without a controller every name counts as unknown.
    const int state = _controller != nullptr ? _controller->FindState(stateName) : -1;
    if (state < 0) {
        log::Warning(std::string(WARNING_UnknownState) + "'" + std::string(stateName) + "'",
                     Context());
        return;
    }
    // Playing the state that is already current restarts its clip.
    Enter(state);
}

std::string_view Animator::currentStateName() const {
    if (_controller == nullptr || _state < 0) {
        return {};
    }
    return _controller->states[static_cast<std::size_t>(_state)].name;
}

float Animator::normalizedTime() const {
    const AnimationClip* clip = CurrentClip();
    return clip != nullptr ? _playhead.normalizedTime(*clip) : 0.0f;
}

void Animator::Enter(int state) {
    _state = state;
    _playhead.Restart();
}

const AnimationClip* Animator::CurrentClip() const {
    if (_controller == nullptr || _state < 0) {
        return nullptr;
    }
    return _controller->states[static_cast<std::size_t>(_state)].clip.get();
}

// Values are only read, not reset: a parameter left true can trigger again in a later step.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const TransitionCondition& condition : transition.conditions) {
        const Parameter* parameter = Find(StringToHash(condition.parameter));
        if (parameter == nullptr || parameter->value != condition.value) {
            return false;
        }
    }
    return true;
}

void Animator::Step(float dt) {
    if (_controller == nullptr || _state < 0) {
        return;
    }
    // Tried in list order, and the first that fits wins, so an earlier transition has priority.
    for (const AnimatorTransition& transition : _controller->transitions) {
        // An any-state transition is passed over while its target is current; otherwise it would
        // restart that clip on each step its conditions hold. A transition naming its own state as
        // `from` may restart it.
        const bool fromHere =
            transition.from == _state ||
            (transition.from == AnimatorTransition::kAnyState && transition.to != _state);
        if (!fromHere || !ConditionsHold(transition)) {
            continue;
        }
        // The time is the one before this step's advance, so a clip reaching its exit time now
        // leaves on the next step. Without a clip the time is 0, and an exit time above 0 is never
        // reached.
        if (transition.hasExitTime && normalizedTime() < transition.exitTime) {
            continue;
        }
        Enter(transition.to);
        break;
    }

    // Looked up after the loop because Enter may have changed _state; the new state's clip already
    // moves in this step.
    const AnimatorState& state = _controller->states[static_cast<std::size_t>(_state)];
    const std::shared_ptr<const AnimationClip> clip = state.clip;  // kept while events run
    if (clip == nullptr) {
        return;
    }
    _passed.clear();
    // The speeds multiply: dt 0.02, animator speed 3 and state speed 0.5 advance the clip by 0.03
    // seconds.
    _playhead.Advance(*clip, dt * speed * state.speed, _passed);
    for (const std::string& path : clip->Sample(object(), _playhead.time())) {
        if (std::find(_missingParts.begin(), _missingParts.end(), path) == _missingParts.end()) {
            _missingParts.push_back(path);
            log::Warning("Animated part '" + path + "' of clip '" + clip->name + "' not found",
                         Context());
        }
    }
    // Events may set parameters, disable this animator or destroy its object: each is sent
    // from a copy of the list, and sending stops once the animator is gone or switched off.
    const std::vector<const AnimationEvent*> passed = _passed;
    AnimationEvents& events = engine().Service<AnimationEvents>();
    // A handler that calls Play does not stop the loop: the remaining events of this clip are
    // still sent.
    for (const AnimationEvent* event : passed) {
        if (IsDestroying() || !isActiveAndEnabled()) {
            break;
        }
        events.Dispatch(*this, *clip, *event);
    }
}

void Animator::Awake() {
    // True for a controller that was put in place without SetController. An animator that has
    // already entered a state, or was copied from one that had, keeps it.
    if (_controller != nullptr && _state < 0 && _parameters.empty()) {
        SetController(std::shared_ptr<const AnimatorController>(_controller));
    }
}

void Animator::OnEnable() {
    engine().Service<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    // The service may be absent here, and then there is no list to leave.
    if (AnimationSystem* system = engine().FindService<AnimationSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace vornik::animation
