#pragma once

// On the car body: every frame, the car's average motor speed as a stiffness value between 0 and
// 1 (|MotorCurrentAverageSpeed| / carMaxSpeed) for the stiffness player, driving or not: the
// commanded speed while a control is held, the wheels' own speed while coasting. carMaxSpeed is
// the larger of the controller's maxSpeed components, taken at creation (a scene value is
// overwritten); at 0 or below the value is 0. No player: the value is computed and nothing plays.

#include <cstdint>

#include "demos/interaction/car_controller.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "playback/mobile_haptics_stiffness.h"

namespace vornik::demos {

class CarHaptics : public scene_data::Described<CarHaptics> {
  public:
    engine::Ref<playback::MobileHapticsStiffness> mobileHapticsStiffness;
    std::int32_t materialIndex = 0;
    float carMaxSpeed = 0;

    // The value of the last frame.
    float StiffnessValue() const { return _value; }

    std::string TypeName() const override { return "CarHaptics"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("mobileHapticsStiffness", &CarHaptics::mobileHapticsStiffness)
            .Field("materialIndex", &CarHaptics::materialIndex)
            .Field("carMaxSpeed", &CarHaptics::carMaxSpeed);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Ref<CarController> _carController;
    float _value = 0;
};

}  // namespace vornik::demos
