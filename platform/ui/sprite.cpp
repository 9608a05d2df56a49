/*
 * Maps built-in shapes to their names and back, and makes sprites from picture paths; the lookup
 * by name goes through the same function that names a shape, so the two agree.
 */
#include "platform/ui/sprite.h"

#include <filesystem>

namespace vornik::ui {

std::string_view SpriteShapeName(SpriteShape shape) {
    switch (shape) {
        case SpriteShape::Rounded:
            return "rounded";
        case SpriteShape::Circle:
            return "circle";
        case SpriteShape::Rectangle:
            break;
    }
    return "rectangle";
}

Sprite Sprite::Builtin(SpriteShape shape) {
    return Sprite{std::string(SpriteShapeName(shape)), {}, shape};
}

std::optional<Sprite> Sprite::BuiltinNamed(std::string_view name) {
    for (SpriteShape shape : {SpriteShape::Rectangle, SpriteShape::Rounded, SpriteShape::Circle}) {
        if (name == SpriteShapeName(shape)) {
            return Builtin(shape);
        }
    }
    return std::nullopt;
}

Sprite Sprite::FromFile(std::string file) {
    Sprite sprite;
    // The stem is taken before the path is moved away below: "sprites/button.png" gives "button".
    sprite.name = std::filesystem::path(file).stem().string();
    sprite.file = std::move(file);
    return sprite;
}

}  // namespace vornik::ui
