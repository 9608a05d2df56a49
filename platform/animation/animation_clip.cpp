/*
 * Poses an object's parts from a clip's curves. For each curve, Sample evaluates the value at the
 * clamped time, finds the part by path and writes one local transform property. Nothing is cached,
 * so paths are looked up again at each call.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/scene_object.h"

namespace vornik::animation {

std::optional<glm::vec3> TransformCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return std::nullopt;
    }
    // The negated test also sends a NaN time to the first key.
    if (!(time > keys.front().time)) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (time <= b.time) {
            const float span = b.time - a.time;
            // Keys of 0 at 1 s and 10 at 3 s give t = 0.25 and a value of 2.5 at 1.5 s. Two keys
            // at the same time make a jump: the earlier value still holds at that moment, the
            // later one just after it.
            const float t = span > 0 ? (time - a.time) / span : 1.0f;
            return glm::mix(a.value, b.value, t);
        }
    }
    return keys.back().value;
}

engine::SceneObject* FindPart(engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* at = &root;
    while (!path.empty() && at != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // "Arm/Hand" leaves "Hand" for the next turn; a name without a slash leaves nothing, which
        // ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        engine::SceneObject* next = nullptr;
        for (const auto& child : at->children()) {
            if (child->name == name) {
                next = child.get();
                break;
            }
        }
        at = next;
    }
    return at;
}

std::vector<std::string> AnimationClip::Sample(engine::SceneObject& root, float time) const {
    std::vector<std::string> missing;
    // std::clamp needs its upper bound not below the lower, so a negative length is raised to 0.
    const float at = std::clamp(time, 0.0f, std::max(length, 0.0f));
    for (const TransformCurve& curve : curves) {
        const std::optional<glm::vec3> value = curve.Evaluate(at);
        if (!value) {
            continue;
        }
        engine::SceneObject* part = FindPart(root, curve.path);
        if (part == nullptr) {
            // One entry per curve, so a part missing from two curves is listed twice.
            missing.push_back(curve.path);
            continue;
        }
        engine::Transform& transform = part->transform();
        switch (curve.property) {
            case TransformProperty::Position:
                transform.localPosition = *value;
                break;
            case TransformProperty::Rotation:
                transform.localRotation = glm::quat(glm::radians(*value));
                break;
            case TransformProperty::Scale:
                transform.localScale = *value;
                break;
        }
    }
    return missing;
}

}  // namespace vornik::animation
