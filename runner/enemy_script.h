#pragma once

// One enemy of a group: animated and standing (its parts kinematic as the scene set them) until
// its group is smashed, then a ragdoll thrown by an explosion, removed in the first frame its body
// is below VALUE_RemovalHeight. The removal test runs every frame from the first on, also before
// a smash. Drag and mass are given to every part at creation.

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/scene_data/described.h"
#include "runner/moving_object_script.h"

namespace vornik::runner {

class EnemyScript : public scene_data::Described<EnemyScript> {
  public:
    static constexpr float VALUE_RemovalHeight = -2.0f;  // world y
    static constexpr float VALUE_ExplosionForce = 400.0f;
    static constexpr float VALUE_ExplosionRadius = 850.0f;

    engine::Ref<animation::Animator> EnemyAnimator;
    std::vector<engine::Ref<physics3d::Rigidbody>> BodyParts;  // found at creation
    engine::Ref<MovingObjectScript> MovingObject;              // not used
    engine::Ref<engine::SceneObject> ExplosionCenter;
    engine::Ref<engine::SceneObject> Lightning;
    engine::Ref<engine::SceneObject> BodyTransform;  // its height decides removal
    float Drag = 0.5f;
    float Mass = 0.2f;

    void Die();

    template <class D>
    static void Describe(D& d) {
        d.Field("EnemyAnimator", &EnemyScript::EnemyAnimator)
            .Field("MovingObject", &EnemyScript::MovingObject)
            .Field("ExplosionCenter", &EnemyScript::ExplosionCenter)
            .Field("Lightning", &EnemyScript::Lightning)
            .Field("BodyTransform", &EnemyScript::BodyTransform)
            .Field("Drag", &EnemyScript::Drag, 0.01, 5)
            .Field("Mass", &EnemyScript::Mass, 0.01, 1)
            .Operation("Die", &EnemyScript::Die);
    }

    std::string TypeName() const override { return "EnemyScript"; }

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace vornik::runner
