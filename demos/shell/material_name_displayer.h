#pragma once

// Labels a demo widget with the name of the material it plays, once, on the first frame (when
// every player of the scene has loaded its materials). A missing label, widget or material
// leaves the label as the scene wrote it.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/text.h"

namespace vornik::demos {

class MaterialNameDisplayer : public engine::Cloneable<MaterialNameDisplayer> {
  public:
    engine::Ref<ui::Text> text;

    void RemapReferences(const engine::CloneMap& map) override;
    std::string TypeName() const override { return "MaterialNameDisplayer"; }

  protected:
    void Start() override;
};

}  // namespace vornik::demos
