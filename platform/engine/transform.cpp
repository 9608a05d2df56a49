/*
 * Derives world poses from local ones by walking up the parent chain. Points go through cached
 * matrices, while rotation and scale are combined from the local values on each call. The setters
 * do the reverse, turning a world value into a local one against the current parent. Nothing is
 * notified when a pose field is written; a read compares stamps and local values instead, so even
 * const reads may rewrite the cache.
 */
#include "platform/engine/transform.h"

#include <atomic>

#include "platform/engine/scene_object.h"

namespace vornik::engine {

Transform* Transform::parent() const {
    SceneObject* parent = _object->parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 matrix = glm::mat4_cast(localRotation);
    // Scaling the rotation's columns and then setting the fourth gives translation * rotation *
    // scale without multiplying matrices: a point is scaled first, then rotated, then moved.
    matrix[0] *= localScale.x;
    matrix[1] *= localScale.y;
    matrix[2] *= localScale.z;
    matrix[3] = glm::vec4(localPosition, 1.0f);
    return matrix;
}

const glm::mat4& Transform::World() const {
    const Transform* up = parent();
    // The parent's World() has to run before its stamp is read, because that call may renew the
    // stamp. A change high in the chain reaches this object that way: each level rebuilt gets a
    // new stamp, which no longer matches the parentStamp kept below it.
    const glm::mat4* upWorld = up != nullptr ? &up->World() : nullptr;
    const std::uint64_t upStamp = up != nullptr ? up->_cache.stamp : 0;
    Cache& cache = _cache;
    if (cache.stamp != 0 && cache.parent == up && cache.parentStamp == upStamp &&
        cache.position == localPosition && cache.rotation == localRotation &&
        cache.scale == localScale) {
        return cache.world;
    }
    // Stamps are unique over the program, so a parent at the address of a freed one never
    // passes for it.
    static std::atomic<std::uint64_t> nextStamp{0};
    cache.position = localPosition;
    cache.rotation = localRotation;
    cache.scale = localScale;
    cache.parent = up;
    cache.parentStamp = upStamp;
    cache.world = upWorld != nullptr ? *upWorld * localMatrix() : localMatrix();
    // The added 1 keeps 0 free to mean that no matrix has been made. Relaxed order is enough, as
    // the counter only has to give distinct numbers.
    cache.stamp = nextStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    return cache.world;
}

const glm::mat4& Transform::WorldInverse() const {
    const glm::mat4& world = World();
    // Inverted only when asked for, and once per stamp, so transforms that are only read forwards
    // never pay for it. World() comes first because it may change the stamp compared here.
    if (_cache.inverseOf != _cache.stamp) {
        _cache.inverse = glm::inverse(world);
        _cache.inverseOf = _cache.stamp;
    }
    return _cache.inverse;
}

glm::mat4 Transform::localToWorldMatrix() const {
    return World();
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return WorldInverse();
}

glm::vec3 Transform::position() const {
    const Transform* up = parent();
    // With an unrotated parent at x = 1 scaled by 2, a local x of 3 gives 1 + 2 * 3 = 7;
    // SetPosition(7) leads back to 3.
    return up != nullptr ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* up = parent();
    localPosition = up != nullptr ? up->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const Transform* up = parent();
    return up != nullptr ? up->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* up = parent();
    // Cancels the parent's world rotation from the left, the side on which rotation() applies it.
    // Normalizing keeps rounding errors from building up over repeated sets.
    localRotation = glm::normalize(up != nullptr ? glm::inverse(up->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up != nullptr ? up->lossyScale() * localScale : localScale;
}

void Transform::SetLocalPose(const Transform& other) {
    localPosition = other.localPosition;
    localRotation = other.localRotation;
    localScale = other.localScale;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(World() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldInverse() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Translate(const glm::vec3& world) {
    SetPosition(position() + world);
}

}  // namespace vornik::engine
