#pragma once

// What an image shows: a picture file under assets/sprites/ or one of the shapes every host can
// draw without a file. A small value, copied freely; the desktop host loads files by `file`.

#include <optional>
#include <string>
#include <string_view>

namespace vornik::ui {

enum class SpriteShape {
    Rectangle,  // a plain quad; also what an image without a sprite shows
    Rounded,    // a rectangle with rounded corners
    Circle,     // an ellipse filling the rect
};

struct Sprite {
    // For the inspector and logs: the file name without its extension, or the shape's name.
    std::string name;
    // Relative to the assets folder ("sprites/button.png"); empty for a built-in shape.
    std::string file;
    // Drawn when there is no file, or while it cannot be loaded.
    SpriteShape shape = SpriteShape::Rectangle;

    static Sprite Builtin(SpriteShape shape);
    // "rounded", "circle", "rectangle"; none for any other name.
    static std::optional<Sprite> BuiltinNamed(std::string_view name);
    static Sprite FromFile(std::string file);

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

std::string_view SpriteShapeName(SpriteShape shape);

}  // namespace vornik::ui
