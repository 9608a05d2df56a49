#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"

namespace vornik::ui {

namespace {

void CollectGraphics(const engine::SceneObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& component : object.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic != nullptr && graphic->isActiveAndEnabled() && !graphic->IsDestroying()) {
            out.push_back(graphic);
        }
    }
    for (const auto& child : object.children()) {
        CollectGraphics(*child, out);
    }
}

}  // namespace

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return _scaleFactor;
    }
    const Screen& screen = engine().Service<Screen>();
    const float byWidth = referenceResolution.x > 0
                              ? static_cast<float>(screen.width()) / referenceResolution.x
                              : 1.0f;
    const float byHeight = referenceResolution.y > 0
                               ? static_cast<float>(screen.height()) / referenceResolution.y
                               : 1.0f;
    const float scale = glm::mix(byWidth, byHeight, std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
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

void Canvas::Awake() {
    if (!std::isfinite(_scaleFactor) || _scaleFactor <= 0) {
        const float bad = _scaleFactor;
        _scaleFactor = 1.0f;
        SetScaleFactor(bad);  // names the value in the log
    }
}

bool Canvas::isRootCanvas() const {
    const engine::SceneObject* parent = object().parent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>(true) == nullptr;
}

std::vector<Canvas*> Canvas::RootCanvases(engine::Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>()) {
        if (canvas->enabled() && !canvas->IsDestroying() && canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(engine::Engine& engine) {
    std::vector<Graphic*> graphics;
    for (const Canvas* canvas : RootCanvases(engine)) {
        CollectGraphics(canvas->object(), graphics);
    }
    return graphics;
}

}  // namespace vornik::ui
