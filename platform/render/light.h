#pragma once

// Light for the 3D world's simple diffuse shading. A directional light shines along its object's
// forward (+z) everywhere, like the sun; an ambient light lights every surface evenly, whatever
// way it faces. A surface shows its colour × (ambient + directional × max(0, n · −direction)),
// summed over the enabled lights. A scene without any light is drawn as if it had a white
// directional light shining down and forward and an ambient light of 0.35 (so nothing drawn is
// black only for want of a light).

#include <span>

#include "platform/engine/component.h"
#include "platform/render/material.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/enum_names.h"

namespace vornik::render {

enum class LightType { Directional, Ambient };
inline constexpr scene_data::EnumName<LightType> kLightTypeNames[] = {
    {"Directional", LightType::Directional}, {"Ambient", LightType::Ambient}};
constexpr std::span<const scene_data::EnumName<LightType>> EnumNames(LightType) {
    return kLightTypeNames;
}

class Light : public scene_data::Described<Light> {
  public:
    LightType type = LightType::Directional;
    Color color{1.0f};
    float intensity = 1.0f;

    std::string TypeName() const override { return "Light"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("type", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity, 0, 8);
    }
};

}  // namespace vornik::render
