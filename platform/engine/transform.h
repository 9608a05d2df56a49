#pragma once

// Where a scene object is: a local pose relative to its parent, from which the world pose is
// derived. The world matrix and its inverse are kept, each with the local pose and the parent's
// matrix they were made from, and made again on a read that finds either changed; so a reparent
// or a write to a public pose field is seen at the next read, and an unchanged chain is read
// without being recomputed.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vornik::engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& object) : _object(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Relative to the parent; world units for a root.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    SceneObject& object() const { return *_object; }
    // The parent object's transform, or null for a root.
    Transform* parent() const;

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    // The product of the scales up the chain, component by component (exact only while no
    // rotated parent has a non-uniform scale).
    glm::vec3 lossyScale() const;
    // Copies this pose's local values from another transform.
    void SetLocalPose(const Transform& other);

    // Unit axes of the world rotation: forward = rotation × (0, 0, 1).
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Rotation only; no scale.
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Moves by a world-space offset.
    void Translate(const glm::vec3& world);

    // Names the world matrix as it stands: the same number while neither this local pose nor any
    // parent's has changed, a new one (never used before) after any change. Lets a reader that
    // copies the world pose elsewhere (the physics world) skip what did not move.
    std::uint64_t worldStamp() const {
        World();
        return _cache.stamp;
    }

  private:
    // The world matrix, made again when the local pose or the parent's world matrix changed.
    const glm::mat4& World() const;
    const glm::mat4& WorldInverse() const;

    SceneObject* _object;
    struct Cache {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        // Names this matrix among every matrix made: 0 until one is.
        std::uint64_t stamp = 0;
        std::uint64_t inverseOf = 0;  // the stamp the inverse was made from
        glm::mat4 world{1.0f};
        glm::mat4 inverse{1.0f};
    };
    mutable Cache _cache;
};

}  // namespace vornik::engine
