/*
 * Keeps the power as the fill of a UI image, with a bolt shown near full and a snapshot in Amount.
 * The image is the only store of the fill, so each change starts from its clamped value. Deplete
 * works over several frames in a routine; the other operations act at once.
 */
#include "runner/progress_panel_script.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"

namespace vornik::runner {

void ProgressPanelScript::Awake() {
    if (!ProgressBar) {
        log::Warning(WARNING_NoProgressBar, Context());
    }
}

float ProgressPanelScript::Fill() const {
    return ProgressBar ? ProgressBar->fillAmount() : 0.0f;
}

void ProgressPanelScript::SetFill(float fill) {
    if (ui::Image* bar = ProgressBar.Get()) {
        bar->SetFillAmount(fill);  // the image clamps to 0..1
    }
}

void ProgressPanelScript::SetBolt(bool shown) {
    if (engine::SceneObject* bolt = Bolt.Get()) {
        bolt->SetActive(shown);
    }
}

void ProgressPanelScript::ChangeColor(ui::Color color) {
    if (ui::Image* bar = ProgressBar.Get()) {
        bar->color = color;
    }
}

void ProgressPanelScript::ChangeFill(float amount) {
    SetFill(Fill() + amount);
    if (Fill() > VALUE_BoltFill) {
        SetBolt(true);
    }
    // Read back after the clamp: 0.75 plus 0.5 stores 1, not 1.25.
    Amount = Fill();
}

void ProgressPanelScript::KillEnemies() {
    SetFill(std::max(0.0f, Fill() - VALUE_SmashCost));
    SetBolt(false);
}

void ProgressPanelScript::ClearFill() {
    SetFill(0.0f);
    SetBolt(false);
}

void ProgressPanelScript::Deplete(float time) {
    StartRoutine(DepleteCoroutine(time));
}

engine::Routine ProgressPanelScript::DepleteCoroutine(float time) {
    const engine::Time& clock = engine().time();
    const float start = clock.time();
    const float end = start + time;
    float current = start;
    // Taken once, since scaling the current fill in each pass would compound. From 0.8, half the
    // time leaves 0.4. A fill changed by another call during the drain is overwritten in the next
    // pass.
    const float from = Fill();
    while (current < end) {
        current = clock.time() + clock.deltaTime();
        SetFill(from * (1.0f - std::clamp((current - start) / time, 0.0f, 1.0f)));
        co_await engine::NextFrame{};
    }
    SetBolt(false);
}

}  // namespace vornik::runner
