#include "runner/blade_lanes_script.h"

#include "platform/engine/engine.h"
#include "runner/moving_objects_script.h"

namespace vornik::runner {

std::int32_t BladeLanesScript::PreviousFreeLane() const {
    const MovingObjectsScript* track = engine().FindObjectOfType<MovingObjectsScript>();
    if (track == nullptr) {
        return -1;
    }
    // The layout records a piece after it is made, so the last one recorded is the one before.
    for (auto placed = track->BladeRoadPool.rbegin(); placed != track->BladeRoadPool.rend();
         ++placed) {
        if (const engine::SceneObject* piece = placed->Get();
            piece != nullptr && piece != &object()) {
            if (const BladeLanesScript* lanes = piece->GetComponent<BladeLanesScript>()) {
                return lanes->FreeLane;
            }
            return -1;
        }
    }
    return -1;
}

void BladeLanesScript::Awake() {
    const int lanes = static_cast<int>(Lanes.size());
    if (lanes < 2 || Blades.empty()) {
        return;
    }
    const std::int32_t previous = PreviousFreeLane();
    // Drawn among the lanes left once the previous free one is taken out, so one draw always
    // does and the sequence of draws stays the seed's.
    const bool exclude = previous >= 0 && previous < lanes;
    std::int32_t free = engine().random().Range(0, exclude ? lanes - 1 : lanes);
    if (exclude && free >= previous) {
        ++free;
    }
    FreeLane = free;
    std::size_t blade = 0;
    for (int lane = 0; lane < lanes && blade < Blades.size(); ++lane) {
        if (lane == free) {
            continue;
        }
        if (engine::SceneObject* group = Blades[blade++].Get()) {
            group->transform().localPosition.x = Lanes[lane];
        }
    }
}

}  // namespace vornik::runner
