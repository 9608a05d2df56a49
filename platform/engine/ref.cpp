/*
 * Frees a liveness block once its target and the last Ref have both let go.
 */
#include "platform/engine/ref.h"

namespace vornik::engine::detail {

void Release(Liveness* liveness) noexcept {
    if (--liveness->refs == 0) {
        delete liveness;
    }
}

}  // namespace vornik::engine::detail
