#pragma once

// Runs an AnimatorController on its object: keeps the parameters, the current state and where
// its clip is, poses the object's parts and sends the clip's events. Stepped by the animation
// system after every Update of the frame (Hook::AfterUpdate), so parameters set in Update act
// in the same frame; a disabled animator is not stepped, and its parts keep their pose.
//
// Parameters are read and set by name or by StringToHash(name). Naming one the controller does
// not have changes nothing, reads false and logs WARNING_UnknownParameter once per name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_playhead.h"
#include "platform/engine/component.h"
#include "platform/scene_data/described.h"

namespace vornik::animation {

class Animator : public scene_data::Described<Animator> {
  public:
    static constexpr std::string_view WARNING_UnknownParameter = "Animator has no parameter ";
    static constexpr std::string_view WARNING_UnknownState = "Animator has no state ";
    static constexpr std::string_view ERROR_BadController = "Animator controller refused: ";

    Animator() = default;
    Animator(const Animator& other);

    float speed = 1.0f;

    const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }
    // Resets the parameters to their defaults and enters the default state. A controller whose
    // Problem() is not empty is refused with ERROR_BadController and the problem in the log;
    // the animator then has none.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;

    // Jumps to a state, its clip from the start; an unknown name changes nothing and is logged.
    void Play(std::string_view stateName);
    // Empty without a controller.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    float normalizedTime() const;

    // One step of dt seconds: transitions, then the clip moves, poses and sends its events.
    void Step(float dt);

    std::string TypeName() const override { return "Animator"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("controller", &Animator::_controller)
            .Field("speed", &Animator::speed, 0, 10)
            .Operation("Play", &Animator::Play);
    }

  protected:
    // A controller read from a file is taken up here: parameters at their defaults, the
    // default state entered.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Parameter {
        std::string name;
        int hash = 0;
        bool value = false;
    };

    Parameter* Find(int hash);
    const Parameter* Find(int hash) const;
    void ReportUnknown(int hash, std::string_view name) const;
    void Enter(int state);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    const AnimationClip* CurrentClip() const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Parameter> _parameters;
    int _state = -1;
    ClipPlayhead _playhead;
    std::vector<std::string> _missingParts;      // reported already
    mutable std::vector<int> _reportedUnknown;   // hashes reported already
    std::vector<const AnimationEvent*> _passed;  // reused by every step
};

}  // namespace vornik::animation
