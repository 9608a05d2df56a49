#pragma once

// Clips and animator controllers as JSON files (comments allowed), the assets that Animation's
// clip and Animator's controller fields name:
//
//     clip:        {"name": "Found", "length": 0.5, "loop": false,
//                   "curves": [{"path": "Icon", "property": "scale",       // or position, rotation
//                               "keys": [[0, [1, 1, 1]], [0.5, [2, 2, 2]]]}],   // [time, value]
//                   "events": [{"time": 0.25, "function": "Strike", "argument": 3}]}
//     controller:  {"name": "Runner", "parameters": [{"name": "run", "default": false}],
//                   "states": [{"name": "Idle", "clip": {...a clip...}, "speed": 1}],
//                   "defaultState": "Idle",
//                   "transitions": [{"from": "Idle", "to": "Run",           // "from": "any"
//                                    "conditions": [{"parameter": "run", "value": true}],
//                                    "exitTime": 1.0}]}                     // optional
//
// Rotation keys are Euler angles in degrees. A length is 0 or more, an event's time within
// 0..length (the playhead never passes any other), state names are unique and conditions name
// declared parameters. Anything that does not fit throws AnimationFileError whose text starts
// with the file and where in it ("found.json.events[1].time: ...").

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"

namespace vornik::animation {

// A larger clip or controller file is not read; ours are a few KiB.
inline constexpr std::uintmax_t kMaxAnimationFileBytes = 4 * 1024 * 1024;

class AnimationFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// where names the source in messages ("animations/found.json").
AnimationClip ParseAnimationClip(const nlohmann::json& json, const std::string& where);
AnimatorController ParseAnimatorController(const nlohmann::json& json, const std::string& where);

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::filesystem::path& file);
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::filesystem::path& file);

}  // namespace vornik::animation
