#pragma once

// Labels a demo widget with the name of the material it plays, once, on the first frame (when
// every player of the scene has loaded its materials). A missing label, widget or material
// leaves the label as the scene wrote it.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/text.h"

namespace vornik::demos {

class MaterialNameDisplayer : public scene_data::Described<MaterialNameDisplayer> {
  public:
    engine::Ref<ui::Text> text;

    std::string TypeName() const override { return "MaterialNameDisplayer"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("text", &MaterialNameDisplayer::text);
    }

  protected:
    void Start() override;
};

}  // namespace vornik::demos
