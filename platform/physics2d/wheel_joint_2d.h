#pragma once

// A wheel on a spring: joins the rigid body of its own object (the car) to a connected body (the
// wheel), which turns freely about its anchor and slides along the axis against the suspension.
// With the motor on, the joint drives the wheel's turn relative to the car towards the motor
// speed, with at most the motor's torque.
//
// Units and sign, one rule everywhere: motor speed and joint speed are radians per second of the
// wheel relative to the body, counter-clockwise positive (Box2D's). A wheel turning clockwise
// rolls towards +x, so a negative motor speed drives a car to the right.
//
//     field            meaning
//     connectedBody    the wheel's Rigidbody2D
//     anchor           where the wheel sits, in the own body's frame (world units)
//     connectedAnchor  the same point in the wheel's frame (usually (0, 0))
//     axis             the direction the suspension travels, in the own body's frame
//     suspension       frequency (Hz) and damping ratio of the spring (b2LinearStiffness)
//     limits           with useLimits, how far the wheel may travel along the axis from the
//                      anchor (world units, up the axis positive): the spring never carries it
//                      past them, so a wheel drawn under the body stays under it
//     useMotor         the motor's switch
//     motor            motorSpeed and maxMotorTorque, read and written as one value
//
// The joint joins the world once both bodies have; it leaves with either of them.

#include "platform/engine/ref.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/scene_data/described.h"

class b2WheelJoint;

namespace vornik::physics2d {

struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;

    template <class D>
    static void Describe(D& d) {
        d.Field("motorSpeed", &JointMotor2D::motorSpeed)
            .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
    }
};

struct JointTranslationLimits2D {
    float min = 0;  // world units along the axis from the anchor; at most max
    float max = 0;

    template <class D>
    static void Describe(D& d) {
        d.Field("min", &JointTranslationLimits2D::min).Field("max", &JointTranslationLimits2D::max);
    }
};

struct JointSuspension2D {
    float frequency = 2;
    float dampingRatio = 0.7f;

    template <class D>
    static void Describe(D& d) {
        d.Field("frequency", &JointSuspension2D::frequency, 0, 20)
            .Field("dampingRatio", &JointSuspension2D::dampingRatio, 0, 2);
    }
};

class WheelJoint2D : public scene_data::Described<WheelJoint2D> {
  public:
    WheelJoint2D() = default;
    ~WheelJoint2D() override;

    engine::Ref<Rigidbody2D> connectedBody;
    glm::vec2 anchor{0};
    glm::vec2 connectedAnchor{0};
    glm::vec2 axis{0, 1};
    JointSuspension2D suspension;
    bool useLimits = false;
    JointTranslationLimits2D limits;

    JointMotor2D motor() const { return _motor; }
    void SetMotor(const JointMotor2D& motor);
    bool useMotor() const { return _useMotor; }
    void SetUseMotor(bool on);
    // The wheel's angular speed relative to the body (radians per second, counter-clockwise
    // positive); 0 while the joint is not in the world.
    float jointSpeed() const;
    // How far the wheel has travelled along the axis from the anchor (world units); 0 while the
    // joint is not in the world.
    float jointTranslation() const;
    // In the world now.
    bool joined() const { return _joint != nullptr; }

    std::string TypeName() const override { return "WheelJoint2D"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("connectedBody", &WheelJoint2D::connectedBody)
            .Field("anchor", &WheelJoint2D::anchor)
            .Field("connectedAnchor", &WheelJoint2D::connectedAnchor)
            .Field("axis", &WheelJoint2D::axis)
            .Field("suspension", &WheelJoint2D::suspension)
            .Field("useLimits", &WheelJoint2D::useLimits)
            .Field("limits", &WheelJoint2D::limits)
            .Field("useMotor", &WheelJoint2D::_useMotor)
            .Field("motor", &WheelJoint2D::_motor);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld2D;

    void Join(PhysicsWorld2D& world);
    void Leave();

    JointMotor2D _motor;
    bool _useMotor = false;
    PhysicsWorld2D* _world = nullptr;
    b2WheelJoint* _joint = nullptr;
};

}  // namespace vornik::physics2d
