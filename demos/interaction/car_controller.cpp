/*
 * Steers a car body through its wheel joints and watches whether it still moves. Awake collects
 * the joints, checkers, body and start pose once, and the later steps work from those. The two
 * input flags are read on two paths: the frame step turns them into motor speeds and then runs the
 * stuck check, while the physics step settles the grounded flag first and turns them into body
 * torque only in the air.
 */
#include "demos/interaction/car_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace vornik::demos {
namespace {

// Degrees between two rotations; those within floating-point noise of each other are equal.
float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q describe the same rotation, so the sign of the dot product is dropped; otherwise
    // equal poses could read as 360 degrees apart.
    const float dot = std::abs(glm::dot(a, b));
    // This cut-off hides turns below about 0.16 degrees, well under the 1 degree that counts as
    // movement.
    if (dot > 1.0f - 1e-6f) {
        return 0;
    }
    // The dot product is the cosine of half the angle, hence the doubling: a quarter turn gives
    // 0.7071, acos 0.7854, result 90 degrees.
    return 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

}  // namespace

void CarController::OnValidate() {
    // For example, (8, 5) becomes (8, 8), which pins the motors to a single speed.
    if (maxSpeed.y < maxSpeed.x) {
        maxSpeed.y = maxSpeed.x;
    }
}

void CarController::Awake() {
    for (physics2d::WheelJoint2D* joint : GetComponents<physics2d::WheelJoint2D>()) {
        _wheelJoint2Ds.emplace_back(joint);
    }
    if (_wheelJoint2Ds.empty()) {
        log::Warning(WARNING_NoWheelJoint2D, Context());
    } else {
        SetMotorsOn(false);
    }
    for (CollisionChecker* checker : GetComponentsInChildren<CollisionChecker>()) {
        _collisionCheckers.emplace_back(checker);
    }
    if (_collisionCheckers.empty()) {
        log::Warning(WARNING_NoWheelCollisionCheckers);
    }
    _rigidbody2D = GetComponent<physics2d::Rigidbody2D>();
    _carCollisionChecker = GetComponent<CollisionChecker>();
    _originalPosition = transform().position();
    _originalRotation = transform().rotation();
}

void CarController::SetMaxMotorTorque(float torque) {
    for (const auto& joint : _wheelJoint2Ds) {
        if (physics2d::WheelJoint2D* wheel = joint.Get()) {
            // The motor is changed as a whole, so it is read first to carry its speed over into
            // the write.
            physics2d::JointMotor2D motor = wheel->motor();
            motor.maxMotorTorque = torque;
            wheel->SetMotor(motor);
        }
    }
}

bool CarController::MotorsOn() const {
    return std::any_of(_wheelJoint2Ds.begin(), _wheelJoint2Ds.end(),
                       [](const auto& joint) { return joint && joint->useMotor(); });
}

void CarController::SetMotorsOn(bool on) {
    for (const auto& joint : _wheelJoint2Ds) {
        if (physics2d::WheelJoint2D* wheel = joint.Get()) {
            wheel->SetUseMotor(on);
        }
    }
}

void CarController::Update() {
    // The frame step needs the body's mass; without the body it is skipped whole.
    if (_wheelJoint2Ds.empty() || !_carCollisionChecker || !_rigidbody2D) {
        return;
    }
    DriveMotors();
    CheckStuck();
}

void CarController::DriveMotors() {
    const float dt = engine().time().deltaTime();
    const float mass = _rigidbody2D->mass();
    const bool driving = _isAccelerating || _isDecelerating;
    float sum = 0;
    for (const auto& joint : _wheelJoint2Ds) {
        physics2d::WheelJoint2D* wheel = joint.Get();
        if (wheel == nullptr) {
            continue;
        }
        physics2d::JointMotor2D motor = wheel->motor();
        if (driving) {
            if (_isAccelerating) {
                motor.motorSpeed -= acceleration * dt;
            }
            if (_isDecelerating) {
                motor.motorSpeed += deceleration * dt;
            }
        } else {
            // Tracking the wheel while coasting lets the next press continue from the real speed
            // instead of a stale commanded one.
            motor.motorSpeed = wheel->jointSpeed();
        }
        // min/max rather than std::clamp: a range set by code may be upside down.
        motor.motorSpeed = std::min(std::max(motor.motorSpeed, -maxSpeed.y), -maxSpeed.x) * mass;
        wheel->SetMotor(motor);
        wheel->SetUseMotor(driving);
        sum += motor.motorSpeed;
    }
    // Update returns early on an empty joint list, so the divisor is never zero here.
    _motorCurrentAverageSpeed = -(sum / static_cast<float>(_wheelJoint2Ds.size()));
}

void CarController::CheckStuck() {
    const float now = engine().time().time();
    const glm::quat rotation = transform().rotation();
    const glm::vec3 position = transform().position();
    bool moved = Angle(rotation, _lastRotation) > VALUE_RotationSensibility;
    if (!moved) {
        moved = glm::distance(position, _lastPosition) > VALUE_PositionSensibility;
    }
    // The reference pose advances only on noticeable movement, so slow creep adds up: at 0.02
    // units a frame, the third frame reaches 0.06 and counts.
    if (moved) {
        _lastRotation = rotation;
        _lastPosition = position;
        _freezeTime = now;
    } else if (now - _freezeTime > VALUE_MaxFreezeTime) {
        // Put back from where it could be seen to stand apart from the start; one left at the
        // start is put back too, but nothing is said of it.
        const bool away = glm::distance(position, _originalPosition) > VALUE_PositionSensibility ||
                          Angle(rotation, _originalRotation) > VALUE_RotationSensibility;
        // The distance from the start had to be measured before this write, which makes it zero.
        transform().SetPosition(_originalPosition);
        transform().SetRotation(_originalRotation);
        // Without this restart the timeout would still hold and the car would be put back again
        // next frame.
        _freezeTime = now;
        if (away) {
            OnStuckReset.Raise();
        }
    }
}

void CarController::FixedUpdate() {
    physics2d::Rigidbody2D* body = _rigidbody2D.Get();
    if (body == nullptr || !_carCollisionChecker) {
        return;
    }
    _isGrounded = _carCollisionChecker->CollisionCount() > 0;
    if (_isGrounded) {
        return;
    }
    for (const auto& checker : _collisionCheckers) {
        if (checker && checker->CollisionCount() > 0) {
            _isGrounded = true;
            return;
        }
    }
    // With airRotationSpeed 100, mass 2 and a step of 0.02 the torque is 4; scaling by mass keeps
    // heavier bodies responsive.
    const float torque = airRotationSpeed * body->mass() * engine().time().deltaTime();
    if (_isAccelerating) {
        body->AddTorque(torque);
    }
    if (_isDecelerating) {
        body->AddTorque(-torque);
    }
}

}  // namespace vornik::demos
