/*
 * Turns each play notice into one line of text and hands it to a callback, from construction until
 * destruction. The control's name is looked up when the notice arrives, so it is the latest press
 * at that moment.
 */
#include "apps/showcase/play_label.h"

#include "apps/showcase/play_trace.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/event_system.h"
#include "playback/play_notices.h"

namespace vornik::showcase {

std::string PlayLabelOf(const playback::PlayNotice& notice, const std::string& control) {
    std::string label;
    if (notice.material.material) {
        label = notice.material.material->name;
        const std::string file = AssetPath(notice.material.material->path);
        if (!file.empty()) {
            label += " (" + file + ")";
        }
    } else {
        label = "material " + std::to_string(notice.index);
    }
    if (!control.empty()) {
        // The two escapes are the UTF-8 bytes of a middle dot. The space after them matters: the c
        // of "control" is a hex digit and would be read into the escape.
        label += " \xc2\xb7 control " + control;
    }
    return label + " \xc2\xb7 " + playback::PlayKindName(notice.kind) + " player " +
           ObjectPath(notice.player.object());
}

PlayLabels::PlayLabels(engine::Engine& engine,
                       std::function<void(std::string, const playback::PlayNotice&)> show)
    : _engine(engine), _show(std::move(show)) {
    _subscription = _engine.Service<playback::PlayNotices>().Played.Subscribe(
        [this](const playback::PlayNotice& notice) {
            std::string control;
            if (ui::EventSystem* events = ui::EventSystem::current(_engine)) {
                if (const engine::SceneObject* pressed = events->LastPressed()) {
                    control = pressed->name;
                }
            }
            _show(PlayLabelOf(notice, control), notice);
        });
}

PlayLabels::~PlayLabels() {
    // The service may be absent by now, which leaves nothing to unsubscribe from; otherwise the
    // handler must go, because it captures this.
    if (auto* notices = _engine.FindService<playback::PlayNotices>()) {
        notices->Played.Unsubscribe(_subscription);
    }
}

}  // namespace vornik::showcase
