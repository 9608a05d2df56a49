/*
 * Reads and writes one animator parameter through a hash made once in Awake.
 */
#include "demos/shell/animator_bool_handler.h"

#include "platform/animation/string_to_hash.h"
#include "platform/engine/scene_object.h"

namespace vornik::demos {

void AnimatorBoolHandler::Awake() {
    _animator = GetComponent<animation::Animator>();
    // boolID must be set by now: changing it later leaves Value and SetValue on the old parameter.
    boolHash = animation::StringToHash(boolID);
}

bool AnimatorBoolHandler::Value() const {
    const animation::Animator* animator = _animator.Get();
    return animator != nullptr && animator->GetBool(boolHash);
}

void AnimatorBoolHandler::SetValue(bool value) {
    if (animation::Animator* animator = _animator.Get()) {
        animator->SetBool(boolHash, value);
    }
}

}  // namespace vornik::demos
