/*
 * Scales the controller's average motor speed by a top speed read once in Awake, and sends the
 * result to the stiffness player on every frame.
 */
#include "demos/interaction/car_haptics.h"

#include <algorithm>
#include <cmath>

namespace vornik::demos {

void CarHaptics::Awake() {
    _carController = GetComponent<CarController>();
    if (const CarController* car = _carController.Get()) {
        const glm::vec2 range = car->MotorMaxSpeed();
        carMaxSpeed = std::max(range.x, range.y);
    }
}

void CarHaptics::Update() {
    const CarController* car = _carController.Get();
    const float speed = car != nullptr ? std::abs(car->MotorCurrentAverageSpeed()) : 0.0f;
    // The test keeps a zero top speed from dividing, and the clamp catches speeds that the mass
    // factor lifts above the range. With a top speed of 40, a speed of 20 gives 0.5.
    _value = carMaxSpeed > 0 ? std::clamp(speed / carMaxSpeed, 0.0f, 1.0f) : 0.0f;
    if (playback::MobileHapticsStiffness* player = mobileHapticsStiffness.Get()) {
        player->PlayStiffness(materialIndex, _value);
    }
}

}  // namespace vornik::demos
