#pragma once

// What asked for each vibration, for the preview's monitor to name: the material (and its file),
// the control of the latest press, and the player, from the players' notices.
//
//     tap (haptics/tap.json) · control VibrateTap · vibration player VibrationsPage/VibrationPlayer

#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"

namespace vornik::playback {
struct PlayNotice;
}

namespace vornik::showcase {

// The label of one notice; `control` is the latest pressed control's name, empty for none.
std::string PlayLabelOf(const playback::PlayNotice& notice, const std::string& control);

class PlayLabels {
  public:
    // `show` hears each label with its notice, right before the phone's calls for it.
    PlayLabels(engine::Engine& engine,
               std::function<void(std::string, const playback::PlayNotice&)> show);
    ~PlayLabels();
    PlayLabels(const PlayLabels&) = delete;
    PlayLabels& operator=(const PlayLabels&) = delete;

  private:
    engine::Engine& _engine;
    std::function<void(std::string, const playback::PlayNotice&)> _show;
    engine::Subscription _subscription;
};

}  // namespace vornik::showcase
