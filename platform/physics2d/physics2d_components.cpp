/*
 * Registers the 2D physics component types, one call per type, with the registry it is given.
 */
#include "platform/physics2d/physics2d_components.h"

#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/camera_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/edge_collider_2d.h"
#include "platform/physics2d/polygon_collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::physics2d {

void RegisterPhysics2dComponents(scene_data::ComponentRegistry& registry) {
    // Collider2D itself is absent because its pure virtual AddFixtures makes it abstract; its
    // concrete shapes are registered instead.
    registry.Add<Rigidbody2D>();
    registry.Add<BoxCollider2D>();
    registry.Add<CircleCollider2D>();
    registry.Add<PolygonCollider2D>();
    registry.Add<EdgeCollider2D>();
    registry.Add<WheelJoint2D>();
    registry.Add<Camera2D>();
}

}  // namespace vornik::physics2d
