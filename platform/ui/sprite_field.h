#pragma once

// How a sprite is written in scene files: "circle", "rounded" or "rectangle" for a built-in
// shape; any other text is a picture file relative to the assets folder
// ("sprites/tile_matching/a.png"). A file path that is absolute or leaves the assets folder is a
// load error, like any asset path, and the field keeps its value.

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/field_traits.h"
#include "platform/ui/sprite.h"

namespace vornik::scene_data {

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
            return;
        }
        const auto resolved = ResolveAssetPath(text);
        if (const auto* problem = std::get_if<std::string>(&resolved)) {
            return context.Error(*problem);
        }
        value = ui::Sprite::FromFile(text);
    }
    static nlohmann::json Write(const ui::Sprite& value, const WriteContext& /*context*/) {
        return value.file.empty() ? std::string(ui::SpriteShapeName(value.shape)) : value.file;
    }
};

}  // namespace vornik::scene_data
