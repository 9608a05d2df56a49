#include "demos/shell/timed_note.h"

#include "platform/engine/engine.h"

namespace vornik::demos {

void TimedNote::Show() {
    engine::SceneObject* shown = note.Get();
    if (shown == nullptr) {
        return;
    }
    shown->SetActive(true);
    StopAllRoutines();
    if (object().activeInHierarchy()) {
        StartRoutine(HideLater());
    }
}

engine::Routine TimedNote::HideLater() {
    co_await engine::WaitSeconds{seconds};
    if (engine::SceneObject* shown = note.Get()) {
        shown->SetActive(false);
    }
}

}  // namespace vornik::demos
