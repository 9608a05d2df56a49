#pragma once

// How a material is written in scene files: {"asset": "materials/red.json"} (a material file
// under the assets folder; see material.h) or null for none. The field holds the engine's one
// shared material for that file, which code may recolour.

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/render/material.h"
#include "platform/scene_data/field_traits.h"
#include "platform/scene_data/read_context.h"

namespace vornik::scene_data {

template <>
struct FieldTraits<std::shared_ptr<render::Material>>
    : PlainCopy<std::shared_ptr<render::Material>> {
    using Ptr = std::shared_ptr<render::Material>;
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string TypeName() { return "Material"; }
    static void Read(Ptr& value, const nlohmann::json& json, ReadContext& context) {
        // Loaded through the registry's "material" kind, which hands out a mutable material
        // kept as const only for the cache's sake.
        value = std::const_pointer_cast<render::Material>(
            std::static_pointer_cast<const render::Material>(
                context.LoadAsset(json, std::type_index(typeid(render::Material)), TypeName())));
    }
    static nlohmann::json Write(const Ptr& value, const WriteContext& context) {
        return detail::WriteAsset(context, value.get());
    }
};

}  // namespace vornik::scene_data
