#pragma once

// Implemented by demo widgets that play a haptic material, so the page can tell which one
// (a MaterialNameDisplayer shows its name). Not a component itself: widgets derive from it
// beside their component base, and GetComponent<IHapticsMaterial>() finds them.

#include "platform/haptic_renderer/text_asset.h"

namespace vornik::demos {

class IHapticsMaterial {
  public:
    // The asset of the material the widget plays, or null when it has none.
    virtual haptic_renderer::TextAssetRef HapticsMaterial() const = 0;

  protected:
    ~IHapticsMaterial() = default;
};

}  // namespace vornik::demos
