/*
 * Takes one enemy from standing figure to ragdoll to removal. Awake collects the rigid bodies
 * beneath it, Die frees and pushes those same bodies, and Update destroys the object once its
 * tracked body has dropped low enough.
 */
#include "runner/enemy_script.h"

#include "platform/engine/engine.h"
#include "platform/physics3d/rigidbody.h"

namespace vornik::runner {

void EnemyScript::Awake() {
    BodyParts.clear();
    for (physics3d::Rigidbody* part : GetComponentsInChildren<physics3d::Rigidbody>()) {
        part->drag = Drag;
        part->mass = Mass;
        BodyParts.emplace_back(part);
    }
}

void EnemyScript::Update() {
    const engine::SceneObject* body = BodyTransform.Get();
    // The test is strict: a height of -2.0 stays, -2.1 goes. IsDestroying keeps a second Destroy
    // from being requested.
    if (body != nullptr && body->transform().position().y < VALUE_RemovalHeight &&
        !object().IsDestroying()) {
        engine().Destroy(&object());
    }
}

void EnemyScript::Die() {
    if (animation::Animator* animator = EnemyAnimator.Get()) {
        // Animation has to let go of the parts before physics takes them over.
        animator->SetEnabled(false);
    }
    if (engine::SceneObject* lightning = Lightning.Get()) {
        lightning->SetActive(true);
    }
    // Every part is free before any is pushed, so none is thrown against a still kinematic one.
    for (const engine::Ref<physics3d::Rigidbody>& ref : BodyParts) {
        if (physics3d::Rigidbody* part = ref.Get()) {
            part->isKinematic = false;
            part->useGravity = true;
        }
    }
    // With no centre set, the blast starts at the enemy's own position.
    const engine::SceneObject* centre = ExplosionCenter.Get();
    const glm::vec3 at =
        centre != nullptr ? centre->transform().position() : transform().position();
    for (const engine::Ref<physics3d::Rigidbody>& ref : BodyParts) {
        if (physics3d::Rigidbody* part = ref.Get()) {
            part->AddExplosionForce(VALUE_ExplosionForce, at, VALUE_ExplosionRadius);
        }
    }
}

}  // namespace vornik::runner
