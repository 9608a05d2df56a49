#pragma once

// One collectable hammer of a hammer block: its colour decides whether the runner's hammer grows
// (the same colour) or its power particles go off (another one). Touched, it disappears by
// switching its renderers off; its collider stays.

#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "runner/hammer_color.h"
#include "runner/render_material.h"

namespace vornik::runner {

class HammerCollectibleScript : public scene_data::Described<HammerCollectibleScript> {
  public:
    HammerColor Color = HammerColor::yellow;
    std::vector<engine::Ref<render::MeshRenderer>> Renderers;

    void TurnOffRenderer();
    void TurnOnRenderer();

    template <class D>
    static void Describe(D& d) {
        d.Field("Color", &HammerCollectibleScript::Color)
            .Field("Renderers", &HammerCollectibleScript::Renderers)
            .Operation("TurnOffRenderer", &HammerCollectibleScript::TurnOffRenderer)
            .Operation("TurnOnRenderer", &HammerCollectibleScript::TurnOnRenderer);
    }

    std::string TypeName() const override { return "HammerCollectibleScript"; }

  private:
    void SetRenderers(bool enabled);
};

}  // namespace vornik::runner
