#pragma once

// On the car body: drives the wheel motors from the two input flags, tilts the car while it is in
// the air, keeps the grounded flag, and puts back a car that has not moved noticeably for
// VALUE_MaxFreezeTime seconds.
//
// Motor speeds follow the wheel joints' rule (wheel_joint_2d.h): radians per second, counter-
// clockwise positive, so forward (to the right) is negative. maxSpeed = (lowest, highest) forward
// speed holds every motor within [-maxSpeed.y, -maxSpeed.x]; the scene must give it, since the
// default (0, 0) holds every motor at 0.
//
// Each frame (nothing without a wheel joint, the body's own checker and its rigid body):
//     holding a control  motor speed -= acceleration × dt while accelerating, then += deceleration
//                        × dt while decelerating; motor on
//     holding none       motor speed = the wheel's own speed; motor off
//     then               clamped to the range and multiplied by the body's mass (with a mass of 1
//                        the clamped value; any other mass scales it again every frame), written
//                        back with the joint's torque; MotorCurrentAverageSpeed = minus the mean
//     stuck check        a turn of more than VALUE_RotationSensibility degrees, or else a move of
//                        more than VALUE_PositionSensibility, since the last noticeable movement
//                        restarts the freeze timer; more than VALUE_MaxFreezeTime without one puts
//                        the body back at its start pose (velocities kept) and restarts it,
//                        then, if it stood away from its start pose (beyond the sensibilities),
//                        raises OnStuckReset (the page cuts its camera to the start and says so)
// Each physics step: IsGrounded = the body's own checker or any checker of the car touches
// something; only while nothing touches, the controls tilt the car (accelerating: torque
// airRotationSpeed × mass × step, counter-clockwise; decelerating: the opposite; both cancel).
//
// Edit rule, applied wherever scene data sets the values: maxSpeed.y is raised to maxSpeed.x.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "demos/interaction/collision_checker.h"
#include "platform/engine/ref.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/scene_event.h"

namespace vornik::demos {

class CarController : public scene_data::Described<CarController> {
  public:
    static constexpr const char* WARNING_NoWheelJoint2D =
        "No WheelJoint2D found on this GameObject or its children";
    static constexpr const char* WARNING_NoWheelCollisionCheckers =
        "No wheel ColisionCheckers found on this GameObject or its children";
    static constexpr float VALUE_MaxFreezeTime = 5;            // seconds
    static constexpr float VALUE_PositionSensibility = 0.05f;  // world units
    static constexpr float VALUE_RotationSensibility = 1;      // degrees

    glm::vec2 maxSpeed{0, 0};
    float acceleration = 10;
    float deceleration = 50;
    float airRotationSpeed = 100;

    physics2d::Rigidbody2D* Rigidbody2D() const { return _rigidbody2D.Get(); }
    glm::vec2 MotorMaxSpeed() const { return maxSpeed; }
    // Every joint's maximum motor torque; their motor speeds are kept.
    void SetMaxMotorTorque(float torque);
    // Any joint's motor on; writing switches them all (until the next frame step).
    bool MotorsOn() const;
    void SetMotorsOn(bool on);
    // Minus the mean motor speed written in the last frame: positive while driving forward.
    float MotorCurrentAverageSpeed() const { return _motorCurrentAverageSpeed; }
    bool IsGrounded() const { return _isGrounded; }

    // Raised right after a stuck car is put back at its start pose from somewhere else.
    scene_data::SceneEvent<> OnStuckReset;

    // The only input, set by the page's controls while they are held.
    bool IsAccelerating() const { return _isAccelerating; }
    void SetIsAccelerating(bool on) { _isAccelerating = on; }
    bool IsDecelerating() const { return _isDecelerating; }
    void SetIsDecelerating(bool on) { _isDecelerating = on; }

    // The edit rule (see above).
    void OnValidate();

    std::string TypeName() const override { return "CarController"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("maxSpeed", &CarController::maxSpeed)
            .Field("acceleration", &CarController::acceleration, 0, 200)
            .Field("deceleration", &CarController::deceleration, 0, 200)
            .Field("airRotationSpeed", &CarController::airRotationSpeed, 0, 1000)
            .Field("OnStuckReset", &CarController::OnStuckReset)
            .Operation("SetIsAccelerating", &CarController::SetIsAccelerating)
            .Operation("SetIsDecelerating", &CarController::SetIsDecelerating)
            .Edited(&CarController::OnValidate);
    }

  protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void DriveMotors();
    void CheckStuck();

    float _motorCurrentAverageSpeed = 0;
    bool _isGrounded = false;
    bool _isAccelerating = false;
    bool _isDecelerating = false;
    std::vector<engine::Ref<physics2d::WheelJoint2D>> _wheelJoint2Ds;
    std::vector<engine::Ref<CollisionChecker>> _collisionCheckers;
    engine::Ref<physics2d::Rigidbody2D> _rigidbody2D;
    engine::Ref<CollisionChecker> _carCollisionChecker;
    float _freezeTime = 0;
    glm::quat _originalRotation{1, 0, 0, 0};
    glm::quat _lastRotation{1, 0, 0, 0};
    glm::vec3 _originalPosition{0};
    glm::vec3 _lastPosition{0};
};

}  // namespace vornik::demos
