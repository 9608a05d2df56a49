#pragma once

// How the board's two field types that scene data does not know yet are written in scene files:
//
//     type          | written as
//     --------------+---------------------------------------------------------------------------
//     glm::ivec2    | [x, y], two whole numbers
//     ui::Sprite    | "circle", "rounded" or "rectangle" for a built-in shape; any other text is
//                   | a picture file relative to the assets folder ("sprites/tile_matching/a.png")

#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene_data/field_traits.h"
#include "platform/ui/sprite.h"

namespace vornik::scene_data {

template <>
struct FieldTraits<glm::ivec2> : PlainCopy<glm::ivec2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string TypeName() { return "integer vector2"; }
    static void Read(glm::ivec2& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_array() || json.size() != 2 || !json[0].is_number_integer() ||
            !json[1].is_number_integer()) {
            return detail::WrongKind(context, "[x, y] of whole numbers", json);
        }
        const auto x = json[0].get<long long>();
        const auto y = json[1].get<long long>();
        constexpr long long kLimit = 1 << 20;
        if (x < -kLimit || x > kLimit || y < -kLimit || y > kLimit) {
            return context.Error("out of range: " + json.dump() + " does not fit the field");
        }
        value = {static_cast<int>(x), static_cast<int>(y)};
    }
    static nlohmann::json Write(const glm::ivec2& value) { return {value.x, value.y}; }
};

template <>
struct FieldTraits<ui::Sprite> : PlainCopy<ui::Sprite> {
    static constexpr FieldKind kind = FieldKind::Text;
    static std::string TypeName() { return "sprite"; }
    static void Read(ui::Sprite& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_string() || json.get<std::string>().empty()) {
            return detail::WrongKind(context, "a shape name or a picture file", json);
        }
        const std::string text = json.get<std::string>();
        if (auto shape = ui::Sprite::BuiltinNamed(text)) {
            value = *shape;
        } else {
            value = ui::Sprite::FromFile(text);
        }
    }
    static nlohmann::json Write(const ui::Sprite& value) {
        return value.file.empty() ? std::string(ui::SpriteShapeName(value.shape)) : value.file;
    }
};

}  // namespace vornik::scene_data
