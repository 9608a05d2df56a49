#pragma once

// On the car page: shows the car's content only while the pager shows the car page. Each page
// change sets the content's own active flag to (new page == carView) when it differs; before the
// first change the content keeps the state the scene gives it. No pager or no content: nothing.

#include <cstdint>

#include "demos/shell/horizontal_multi_view.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"

namespace vornik::demos {

class CarSceneHandler : public scene_data::Described<CarSceneHandler> {
  public:
    engine::Ref<HorizontalMultiView> horizontalMultiView;
    engine::Ref<engine::SceneObject> carContent;
    std::int32_t carView = 0;

    void OnViewChanged(int view);

    std::string TypeName() const override { return "CarSceneHandler"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("horizontalMultiView", &CarSceneHandler::horizontalMultiView)
            .Field("carContent", &CarSceneHandler::carContent)
            .Field("carView", &CarSceneHandler::carView);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vornik::demos
