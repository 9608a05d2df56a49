#include "platform/host/gl/canvas_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vornik::desktop {
namespace {

// How round the toolkit's "rounded" shape is: a fifth of the shorter side.
constexpr float kRoundedShare = 0.2f;

Fill FillOf(const ui::Image& image) {
    Fill fill;
    if (image.type != ui::ImageType::Filled) {
        return fill;
    }
    switch (image.fillMethod) {
        case ui::FillMethod::Horizontal:
            fill.method = FillMethod::Horizontal;
            break;
        case ui::FillMethod::Vertical:
            fill.method = FillMethod::Vertical;
            break;
        case ui::FillMethod::Radial360:
            fill.method = FillMethod::Radial360;
            break;
    }
    fill.amount = image.fillAmount();
    fill.origin = image.fillOrigin;
    fill.clockwise = image.fillClockwise;
    return fill;
}

// Words wrapped to width; explicit line breaks kept.
std::vector<std::u32string> WrapLines(Font& font, const std::u32string& text, float size,
                                      float width) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        const std::u32string paragraph = text.substr(start, end - start);
        std::u32string line;
        size_t at = 0;
        while (at <= paragraph.size()) {
            size_t space = paragraph.find(U' ', at);
            if (space == std::u32string::npos) {
                space = paragraph.size();
            }
            const std::u32string word = paragraph.substr(at, space - at);
            const std::u32string candidate = line.empty() ? word : line + U' ' + word;
            if (!line.empty() && font.Measure(candidate, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A mask's screen rect in window coordinates, within the host's clip; none when neither clips.
std::optional<WindowRect> ClipIn(const std::optional<ui::Rect>& mask, const PhoneLayout& layout,
                                 const std::optional<WindowRect>& outer) {
    if (!mask) {
        return outer;
    }
    // Screen y grows upwards, the window's downwards: the mask's top is the window rect's top.
    const glm::vec2 a = layout.WindowFromScreen(mask->min());
    const glm::vec2 b = layout.WindowFromScreen(mask->max());
    glm::vec2 min = glm::min(a, b), max = glm::max(a, b);
    if (outer) {
        min = glm::max(min, glm::vec2(outer->x, outer->y));
        max = glm::min(max, glm::vec2(outer->x + outer->width, outer->y + outer->height));
    }
    max = glm::max(max, min);
    return WindowRect{min.x, min.y, max.x - min.x, max.y - min.y};
}

bool SameClip(const std::optional<WindowRect>& a, const std::optional<WindowRect>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}

// Below this many window pixels a plain rect is drawn with the rest of its batch; above it, as
// a clear: one more draw call, but no pixel shaded (a software renderer's cost is its pixels).
constexpr float kClearedArea = 40000;

// The window rect of an image that is a large opaque, plain, upright rectangle, so a clear
// draws it exactly; none for anything else.
std::optional<WindowRect> SolidRect(const Corners& corners, const Color& color,
                                    const Texture* texture, float radius, const Fill& fill) {
    if (texture != nullptr || radius > 0 || color.a < 1 || fill.amount < 1) {
        return std::nullopt;
    }
    const glm::vec2 min =
        glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
    const glm::vec2 max =
        glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
    for (const glm::vec2& corner : corners) {
        if ((corner.x != min.x && corner.x != max.x) || (corner.y != min.y && corner.y != max.y)) {
            return std::nullopt;  // turned
        }
    }
    const glm::vec2 size = max - min;
    if (size.x * size.y < kClearedArea) {
        return std::nullopt;
    }
    return WindowRect{min.x, min.y, size.x, size.y};
}

// Under a root canvas with a negative sortingOrder.
bool IsBackdrop(const ui::Graphic& graphic) {
    const ui::Canvas* canvas = graphic.canvas();
    while (canvas != nullptr && !canvas->isRootCanvas()) {
        const engine::SceneObject* parent = canvas->object().parent();
        canvas = parent != nullptr ? parent->GetComponentInParent<ui::Canvas>(true) : nullptr;
    }
    return canvas != nullptr && canvas->sortingOrder < 0;
}

}  // namespace

const CanvasPainter::Wrapped& CanvasPainter::WrappedLines(const ui::Text& label, float size,
                                                          float width) {
    Wrapped& wrapped = _wrapped[&label];
    if (wrapped.frame == 0 || wrapped.text != label.text || wrapped.size != size ||
        wrapped.width != width) {
        wrapped.text = label.text;
        wrapped.size = size;
        wrapped.width = width;
        wrapped.lines = WrapLines(*_font, DecodeUtf8(label.text), size, width);
        wrapped.widths.clear();
        for (const std::u32string& line : wrapped.lines) {
            wrapped.widths.push_back(_font->Measure(line, size));
        }
    }
    wrapped.frame = _frame;
    return wrapped;
}

CanvasPainter::Stats CanvasPainter::Paint(engine::Engine& engine, const PhoneLayout& layout,
                                          Layer layer) {
    Stats stats;
    ++_frame;
    // The host's clip (the phone's screen) holds throughout; a masked graphic is clipped within
    // it too, and the host's is back when the paint ends.
    const std::optional<WindowRect> outer = _renderer.clip();
    std::optional<WindowRect> current = outer;
    for (ui::Graphic* graphic : ui::Canvas::GraphicsInDrawOrder(engine)) {
        const ui::RectTransform* rect = graphic->rectTransform();
        if (!rect) {
            continue;
        }
        if (layer != Layer::All && (layer == Layer::Backdrop) != IsBackdrop(*graphic)) {
            continue;
        }
        const std::optional<WindowRect> clip = ClipIn(graphic->clipRect(), layout, outer);
        if (clip && (clip->width <= 0 || clip->height <= 0)) {
            continue;  // wholly outside its mask
        }
        if (!SameClip(clip, current)) {
            _renderer.SetClip(clip);
            current = clip;
        }
        const auto world = rect->GetWorldCorners();
        Corners corners;
        for (size_t i = 0; i < corners.size(); ++i) {
            corners[i] = layout.WindowFromScreen({world[i].x, world[i].y});
        }
        const Color color = glm::clamp(graphic->displayColor(), Color(0), Color(1));
        if (color.a <= 0) {
            continue;
        }
        if (const auto* image = dynamic_cast<const ui::Image*>(graphic)) {
            const Texture* texture =
                image->sprite.file.empty() ? nullptr : _sprites.Get(image->sprite.file);
            const float shorter = std::min(glm::length(corners[3] - corners[0]),
                                           glm::length(corners[1] - corners[0]));
            float radius = 0;
            if (!texture && image->sprite.shape == ui::SpriteShape::Rounded) {
                radius = shorter * kRoundedShare;
            } else if (!texture && image->sprite.shape == ui::SpriteShape::Circle) {
                radius = shorter / 2;
            }
            if (const auto solid = SolidRect(corners, color, texture, radius, FillOf(*image))) {
                // A page's or a panel's background: cleared rather than shaded.
                _renderer.ClearRect(*solid, color);
            } else {
                _renderer.DrawImage(corners, color, texture, {}, FillOf(*image), radius);
            }
            ++stats.images;
        } else if (const auto* label = dynamic_cast<const ui::Text*>(graphic)) {
            if (!_font || label->text.empty()) {
                continue;
            }
            // Canvas units to window pixels: the rect's world height over its local height
            // carries the canvas scale and any scaling of the objects above.
            const float localHeight = rect->rect().height;
            const float worldHeight = glm::length(world[1] - world[0]);
            const float toScreen = localHeight > 0 ? worldHeight / localHeight : 1.0f;
            const float size = static_cast<float>(label->fontSize) * toScreen * layout.Scale();
            if (size < 1) {
                continue;
            }
            glm::vec2 min = corners[0], max = corners[0];
            for (const glm::vec2& corner : corners) {
                min = glm::min(min, corner);
                max = glm::max(max, corner);
            }
            const Wrapped& wrapped = WrappedLines(*label, size, max.x - min.x);
            const std::vector<std::u32string>& lines = wrapped.lines;
            const float lineHeight = _font->LineHeight(size);
            const float block = lineHeight * static_cast<float>(lines.size());
            const int anchor = static_cast<int>(label->alignment);
            const int column = anchor % 3;  // left, centre, right
            const int row = anchor / 3;     // upper, middle, lower
            float top = min.y;
            if (row == 1) {
                top = (min.y + max.y - block) / 2;
            } else if (row == 2) {
                top = max.y - block;
            }
            float baseline = top + _font->Ascent(size) +
                             (lineHeight - (_font->Ascent(size) - _font->Descent(size))) / 2;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::u32string& line = lines[i];
                const float width = wrapped.widths[i];
                float x = min.x;
                if (column == 1) {
                    x = (min.x + max.x - width) / 2;
                } else if (column == 2) {
                    x = max.x - width;
                }
                _renderer.DrawText(*_font, line, {std::round(x), std::round(baseline)}, size,
                                   color);
                baseline += lineHeight;
            }
            ++stats.texts;
        }
    }
    if (!SameClip(current, outer)) {
        _renderer.SetClip(outer);
    }
    // Labels that drew in neither of the last two paints (a frame paints a layer each) are
    // forgotten: a destroyed one's address may be taken by a new one.
    std::erase_if(_wrapped, [&](const auto& entry) { return _frame - entry.second.frame > 2; });
    return stats;
}

}  // namespace vornik::desktop
