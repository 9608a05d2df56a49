/*
 * Starts the clip on a press, then polls it on each frame to find its end and make the object
 * ready for another find.
 */
#include "demos/interaction/object_to_find.h"

namespace vornik::demos {

void ObjectToFind::RemapReferences(const engine::CloneMap& map) {
    SimpleButton::RemapReferences(map);
    scene_data::FieldTraits<scene_data::SceneEvent<>>::Remap(_onAnimationPlayed, map);
}

void ObjectToFind::Awake() {
    Selectable::Awake();
    _rectTransform = GetComponent<ui::RectTransform>();
    _animation = GetComponent<animation::Animation>();
}

void ObjectToFind::OnPointerDown(const engine::PointerEventData& data) {
    if (_found) {
        return;
    }
    SimpleButton::OnPointerDown(data);
    if (animation::Animation* clip = _animation.Get()) {
        // Should the clip not be playing by the next Update, the find simply ends there, so the
        // object cannot stay stuck as found.
        clip->Play();
    }
    _found = true;
}

void ObjectToFind::Update() {
    const animation::Animation* clip = _animation.Get();
    // Testing _found first keeps an idle object from raising the event on every frame.
    if (_found && (clip == nullptr || !clip->isPlaying())) {
        _onAnimationPlayed.Raise();
        _found = false;
    }
}

}  // namespace vornik::demos
