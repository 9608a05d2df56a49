/*
 * Turns an object name into a point to press, taking the first match whose centre lies on the
 * display.
 */
#include "platform/ui/rect_target.h"

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace vornik::ui {

std::optional<glm::vec2> FindRectCenter(engine::Engine& engine, std::string_view name) {
    const Screen& screen = engine.Service<Screen>();
    const Rect display{0, 0, static_cast<float>(screen.width()),
                       static_cast<float>(screen.height())};
    for (RectTransform* rect : engine.FindObjectsOfType<RectTransform>()) {
        // The name is tested first because WorldRect below rewrites the Transforms of the whole
        // ancestor chain.
        if (rect->object().name == name && !rect->IsDestroying() &&
            rect->GetComponentInParent<Canvas>() != nullptr) {
            const glm::vec2 center = rect->WorldRect().center();
            // Contains excludes the right and top edges: on a 1080-wide screen a centre at x =
            // 1080 is skipped.
            if (display.Contains(center)) {
                return center;
            }
        }
    }
    return std::nullopt;
}

}  // namespace vornik::ui
