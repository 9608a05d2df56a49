/*
 * Listens to the pager only while enabled, and switches the car content on or off as the pages
 * change.
 */
#include "demos/interaction/car_scene_handler.h"

#include "platform/engine/scene_object.h"

namespace vornik::demos {

void CarSceneHandler::OnEnable() {
    if (HorizontalMultiView* pager = horizontalMultiView.Get()) {
        pager->OnChangeView().Subscribe(this, &CarSceneHandler::OnViewChanged);
    }
}

void CarSceneHandler::OnDisable() {
    if (HorizontalMultiView* pager = horizontalMultiView.Get()) {
        pager->OnChangeView().Unsubscribe(this, &CarSceneHandler::OnViewChanged);
    }
}

void CarSceneHandler::OnViewChanged(int view) {
    engine::SceneObject* content = carContent.Get();
    const bool shown = view == carView;
    // Comparing first means SetActive is called only for a real change, not when moving between
    // two other pages.
    if (content != nullptr && content->activeSelf() != shown) {
        content->SetActive(shown);
    }
}

}  // namespace vornik::demos
