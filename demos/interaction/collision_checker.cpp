/*
 * Keeps two lists of touched objects, one for collisions and one for trigger overlaps, and raises
 * an event when an object enters or leaves one. Append and Take do the list work and report
 * whether anything changed; the four physics callbacks raise their event only on such a change.
 * CarController reads just the size of the collision list to tell whether the car is grounded.
 */
#include "demos/interaction/collision_checker.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/physics2d/collider_2d.h"

namespace vornik::demos {
namespace {

using Listed = std::vector<engine::Ref<engine::SceneObject>>;

// True when the object was not listed and is now.
bool Append(Listed& list, engine::SceneObject& object) {
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const auto& entry) { return entry.Get() == &object; });
    if (listed) {
        return false;
    }
    list.emplace_back(&object);
    return true;
}

// True when the object was listed and is no longer.
bool Take(Listed& list, engine::SceneObject& object) {
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const auto& entry) { return entry.Get() == &object; });
    if (at == list.end()) {
        return false;
    }
    // Erasing shifts the later entries down, which preserves the order of arrival.
    list.erase(at);
    return true;
}

// Entries whose object is gone are left out, so callers receive no null pointers.
std::vector<engine::SceneObject*> Copy(const Listed& list) {
    std::vector<engine::SceneObject*> copy;
    for (const auto& entry : list) {
        if (engine::SceneObject* object = entry.Get()) {
            copy.push_back(object);
        }
    }
    return copy;
}

}  // namespace

std::vector<engine::SceneObject*> CollisionChecker::CollisionTransforms() const {
    return Copy(_collisionTransforms);
}

std::vector<engine::SceneObject*> CollisionChecker::TriggerTransforms() const {
    return Copy(_triggerTransforms);
}

void CollisionChecker::OnCollisionEnter2D(const physics2d::Collision2D& collision) {
    // Append must stand first in the condition: the list is then updated even while the checker is
    // disabled, and only the event is held back. With the operands swapped, a disabled checker
    // would miss contacts.
    if (Append(_collisionTransforms, collision.gameObject()) && enabled()) {
        OnCollisionEnter.Raise(collision);
    }
}

void CollisionChecker::OnCollisionExit2D(const physics2d::Collision2D& collision) {
    // The same order matters here, or an object left while disabled would stay listed.
    if (Take(_collisionTransforms, collision.gameObject()) && enabled()) {
        OnCollisionExit.Raise(collision);
    }
}

void CollisionChecker::OnTriggerEnter2D(physics2d::Collider2D& other) {
    // Overlaps go into their own list, so they do not add to CollisionCount.
    if (Append(_triggerTransforms, other.object()) && enabled()) {
        OnTriggerEnter.Raise(other);
    }
}

void CollisionChecker::OnTriggerExit2D(physics2d::Collider2D& other) {
    if (Take(_triggerTransforms, other.object()) && enabled()) {
        OnTriggerExit.Raise(other);
    }
}

}  // namespace vornik::demos
