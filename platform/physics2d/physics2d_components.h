#pragma once

// Makes the 2D physics components known to scene files:
//
//     type               fields
//     Rigidbody2D        bodyType (Dynamic, Kinematic, Static), mass, gravityScale,
//                        linearDamping, angularDamping
//     BoxCollider2D      offset, isTrigger, friction, bounciness, size
//     CircleCollider2D   offset, isTrigger, friction, bounciness, radius
//     PolygonCollider2D  offset, isTrigger, friction, bounciness, points
//     EdgeCollider2D     offset, isTrigger, friction, bounciness, points
//     WheelJoint2D       connectedBody, anchor, connectedAnchor, axis,
//                        suspension {frequency, dampingRatio}, useMotor,
//                        motor {motorSpeed, maxMotorTorque}
//     Camera2D           follow, offset, pixelsPerUnit, smoothTime, background, ground

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::physics2d {

void RegisterPhysics2dComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::physics2d
