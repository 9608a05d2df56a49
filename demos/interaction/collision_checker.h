#pragma once

// On the car body and on each wheel: the objects this one touches now, each listed once in order
// of arrival, and events for scene data when that changes. The other object of a collision is its
// rigid body's object when it has one (two colliders of one car count as one object), else its
// collider's; of a trigger overlap, the other collider's object.
//
//     contact       | other object not listed          | other object listed
//     --------------+----------------------------------+----------------------------------
//     begins        | appended; OnCollisionEnter /     | nothing
//                   | OnTriggerEnter raised if enabled |
//     ends          | nothing                          | removed; OnCollisionExit /
//                   |                                  | OnTriggerExit raised if enabled
//
// The physics world reports contacts to a disabled checker too, so its lists stay true while it
// raises nothing. When either of two contacts with one object ends, the object leaves the list,
// although the other contact may remain. No code of ours subscribes to the events.

#include <vector>

#include "platform/engine/ref.h"
#include "platform/physics2d/collision_2d.h"
#include "platform/scene_data/described.h"
#include "platform/ui/ui_event.h"

namespace vornik::demos {

class CollisionChecker : public scene_data::Described<CollisionChecker> {
  public:
    using CarCollisionEvent = ui::UiEvent<const physics2d::Collision2D&>;
    using CarTriggerEvent = ui::UiEvent<physics2d::Collider2D&>;

    // Room for a few objects at once, so touching and leaving them allocates nothing.
    CollisionChecker() {
        _collisionTransforms.reserve(kRoom);
        _triggerTransforms.reserve(kRoom);
    }

    CarCollisionEvent OnCollisionEnter;
    CarCollisionEvent OnCollisionExit;
    CarTriggerEvent OnTriggerEnter;
    CarTriggerEvent OnTriggerExit;

    // Copies of the lists: changing them changes nothing here.
    std::vector<engine::SceneObject*> CollisionTransforms() const;
    std::vector<engine::SceneObject*> TriggerTransforms() const;
    // Objects in collision contact now (without copying the list).
    std::size_t CollisionCount() const { return _collisionTransforms.size(); }

    void OnCollisionEnter2D(const physics2d::Collision2D& collision) override;
    void OnCollisionExit2D(const physics2d::Collision2D& collision) override;
    void OnTriggerEnter2D(physics2d::Collider2D& other) override;
    void OnTriggerExit2D(physics2d::Collider2D& other) override;

    std::string TypeName() const override { return "CollisionChecker"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("OnCollisionEnter", &CollisionChecker::OnCollisionEnter)
            .Field("OnCollisionExit", &CollisionChecker::OnCollisionExit)
            .Field("OnTriggerEnter", &CollisionChecker::OnTriggerEnter)
            .Field("OnTriggerExit", &CollisionChecker::OnTriggerExit);
    }

  private:
    static constexpr std::size_t kRoom = 4;

    std::vector<engine::Ref<engine::SceneObject>> _collisionTransforms;
    std::vector<engine::Ref<engine::SceneObject>> _triggerTransforms;
};

}  // namespace vornik::demos
