/*
 * Hands the body type and the three concrete shapes to the caller's registry; the base Collider is
 * left out, since it is abstract and cannot be created.
 */
#include "platform/physics3d/physics3d_components.h"

#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/capsule_collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/sphere_collider.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::physics3d {

void RegisterPhysics3dComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<Rigidbody>();
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<CapsuleCollider>();
}

}  // namespace vornik::physics3d
