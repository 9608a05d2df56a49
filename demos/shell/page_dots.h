#pragma once

// A row of page dots for a pager: one child object per page, in page order, each with an image
// and a button that scene data binds to the pager's ChangeView with the page's index. Every frame
// the current page's dot is coloured in currentColor and the others in otherColor, so the row
// says where the user is and takes them to any page in one tap.

#include "demos/shell/horizontal_multi_view.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/graphic.h"

namespace vornik::demos {

class PageDots : public scene_data::Described<PageDots> {
  public:
    engine::Ref<HorizontalMultiView> pager;
    ui::Color currentColor{1.0f, 1.0f, 1.0f, 1.0f};
    ui::Color otherColor{1.0f, 1.0f, 1.0f, 0.3f};

    std::string TypeName() const override { return "PageDots"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("pager", &PageDots::pager)
            .Field("currentColor", &PageDots::currentColor)
            .Field("otherColor", &PageDots::otherColor);
    }

  protected:
    void Update() override;
};

}  // namespace vornik::demos
