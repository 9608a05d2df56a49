/*
 * Show sets a deadline in game time; Update polls it and hides the note.
 */
#include "demos/shell/timed_note.h"

#include "platform/engine/engine.h"

namespace vornik::demos {

void TimedNote::Show() {
    engine::SceneObject* shown = note.Get();
    if (shown == nullptr) {
        return;
    }
    shown->SetActive(true);
    _hideAt = engine().time().time() + seconds;
}

void TimedNote::Update() {
    if (!_hideAt || engine().time().time() < *_hideAt) {
        return;
    }
    // Cleared even when the note is gone, so each deadline acts once.
    _hideAt.reset();
    if (engine::SceneObject* shown = note.Get()) {
        shown->SetActive(false);
    }
}

}  // namespace vornik::demos
