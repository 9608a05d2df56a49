#pragma once

// Makes the 3D physics components placeable in scene files: Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider.

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::physics3d {

void RegisterPhysics3dComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::physics3d
