#pragma once

// The display the game runs on, as an engine service: engine.Service<ui::Screen>(). Hosts set
// the device profile (the desktop host when its window changes, tests directly); components read
// the size and safe area every frame, so a rotation is followed on the next frame.

#include "platform/ui/device_screen.h"
#include "platform/ui/rect.h"

namespace vornik::ui {

class Screen {
  public:
    // Starts with DeviceScreen::Portrait().
    Screen();

    int width() const { return _profile.size.x; }
    int height() const { return _profile.size.y; }
    // Pixels, origin at the bottom-left corner.
    Rect safeArea() const { return _profile.safeArea; }
    const DeviceScreen& profile() const { return _profile; }

    // A profile with a size below one pixel or a safe area outside the screen is refused: an
    // error naming the problem goes to the log, the current profile stays, and false is returned.
    bool SetProfile(const DeviceScreen& profile);

  private:
    DeviceScreen _profile;
};

}  // namespace vornik::ui
