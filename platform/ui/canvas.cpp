/*
 * Works out how many screen pixels one canvas unit covers and guards the stored factor against
 * unusable values. The constant mode returns the stored factor; the other computes a scale from
 * the screen on each call. Drawing order is not kept here: both static lists come from UiSystem.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

namespace vornik::ui {

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return _scaleFactor;
    }
    if (_screen == nullptr) {
        _screen = &engine().Service<Screen>();
    }
    const Screen& screen = *_screen;
    const float byWidth = referenceResolution.x > 0
                              ? static_cast<float>(screen.width()) / referenceResolution.x
                              : 1.0f;
    const float byHeight = referenceResolution.y > 0
                               ? static_cast<float>(screen.height()) / referenceResolution.y
                               : 1.0f;
    // On a 1080 x 2340 screen with the default 1080 x 1920 reference, the ratios are 1.0 and about
    // 1.22; a match of 0.5 gives about 1.11.
    const float scale = glm::mix(byWidth, byHeight, std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
    // A screen of zero size or a NaN setting ends as 1, so callers can divide by the result.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

void Canvas::SetScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0) {
        log::Error(
            "Canvas scale factor " + std::to_string(factor) + " refused: it must be positive",
            Context());
        return;
    }
    _scaleFactor = factor;
}

// Loading writes the field directly, past SetScaleFactor. The reset to 1 comes first because a
// refusing SetScaleFactor keeps whatever is stored.
void Canvas::Awake() {
    if (!std::isfinite(_scaleFactor) || _scaleFactor <= 0) {
        const float bad = _scaleFactor;
        _scaleFactor = 1.0f;
        SetScaleFactor(bad);  // names the value in the log
    }
}

bool Canvas::isRootCanvas() const {
    const engine::SceneObject* parent = object().parent();
    // The search starts at the parent, since this object would find its own canvas.
    return parent == nullptr || parent->GetComponentInParent<Canvas>(true) == nullptr;
}

const std::vector<Canvas*>& Canvas::RootCanvases(engine::Engine& engine) {
    return engine.Service<UiSystem>().rootCanvases();
}

const std::vector<Graphic*>& Canvas::GraphicsInDrawOrder(engine::Engine& engine) {
    return engine.Service<UiSystem>().graphicsInDrawOrder();
}

}  // namespace vornik::ui
