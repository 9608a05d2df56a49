#pragma once

// A clip: a length of time over which named parts of an object move, turn or scale, and at
// whose given times events call operations on the components of the animated object.
//
// Parts are found by path from the animated object: "" is the object itself, "Arm/Hand" its
// child "Arm"'s child "Hand" (the first child of each name). Keys are interpolated linearly;
// before the first key a part holds the first key's value, after the last the last's.
// Rotations are keyed as Euler angles in degrees. On user-interface objects, keyed positions
// are overwritten by the rect transform's layout; key their rotation and scale instead.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

namespace vornik::engine {
class SceneObject;
}

namespace vornik::animation {

enum class TransformProperty { Position, Rotation, Scale };

struct Keyframe {
    float time = 0;  // seconds from the clip's start
    glm::vec3 value{0};
};

struct TransformCurve {
    std::string path;
    TransformProperty property = TransformProperty::Position;
    std::vector<Keyframe> keys;  // by ascending time

    // The curve's value at a time; none without keys.
    std::optional<glm::vec3> Evaluate(float time) const;
};

// The constant an event passes to its operation, if any.
using EventArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct AnimationEvent {
    float time = 0;            // seconds from the clip's start
    std::string functionName;  // the public operation to call
    EventArgument argument;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds; a clip of length 0 or less ends where it starts
    bool loop = false;
    std::vector<TransformCurve> curves;
    std::vector<AnimationEvent> events;  // in any order

    // Poses the parts under root at a time (clamped to the clip). Parts that cannot be found are
    // skipped and returned by path, so the caller can report them once.
    std::vector<std::string> Sample(engine::SceneObject& root, float time) const;
};

// Finds a part by path from root; null when some name on the path has no child.
engine::SceneObject* FindPart(engine::SceneObject& root, std::string_view path);

}  // namespace vornik::animation
