/*
 * Bounds an image's fill, testing for NaN first because std::clamp would hand NaN back.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace vornik::ui {

void Image::SetFillAmount(float amount) {
    if (!std::isnan(amount)) {
        _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    }
}

}  // namespace vornik::ui
