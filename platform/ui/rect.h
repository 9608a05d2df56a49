#pragma once

// An axis-aligned rectangle: x, y of its minimum (bottom-left) corner, then its size. Used for
// rect-transform rects in local units and for the screen's safe area in pixels.

#include <glm/vec2.hpp>

namespace vornik::ui {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) {
        return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
    }

    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }

    // Left and bottom edges inside, right and top edges outside, so a point on the border of two
    // adjacent rects belongs to exactly one of them. NaN is never inside.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vornik::ui
