/*
 * Supplies sample device profiles and guards the one in use. SetProfile stores a profile only when
 * Problem returns an empty string; otherwise it logs the reason and keeps the current one.
 */
#include "platform/ui/screen.h"

#include <cmath>
#include <string>

#include "platform/log/log.h"

namespace vornik::ui {

DeviceScreen DeviceScreen::Portrait() {
    return DeviceScreen{"portrait 1080x1920", {1080, 1920}, {0, 0, 1080, 1920}};
}

DeviceScreen DeviceScreen::NotchedPortrait() {
    // The safe area leaves 48 pixels at the bottom and ends at 48 + 2196 = 2244, which is 96 below
    // the top.
    return DeviceScreen{"notched portrait 1080x2340", {1080, 2340}, {0, 48, 1080, 2340 - 96 - 48}};
}

DeviceScreen DeviceScreen::NotchedLandscape() {
    // Insets only the left edge by 96 and the bottom by 48; the area reaches the right and top
    // edges.
    return DeviceScreen{
        "notched landscape 2340x1080", {2340, 1080}, {96, 48, 2340 - 96, 1080 - 48}};
}

std::string DeviceScreen::Problem() const {
    if (size.x < 1 || size.y < 1) {
        return "screen size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
               " is below one pixel";
    }
    const Rect& area = safeArea;
    // NaN fails every comparison below, so without this test it would pass as valid.
    const bool finite = std::isfinite(area.x) && std::isfinite(area.y) &&
                        std::isfinite(area.width) && std::isfinite(area.height);
    if (!finite || area.width < 0 || area.height < 0 || area.x < 0 || area.y < 0 ||
        area.xMax() > static_cast<float>(size.x) || area.yMax() > static_cast<float>(size.y)) {
        return "safe area (" + std::to_string(area.x) + ", " + std::to_string(area.y) + ", " +
               std::to_string(area.width) + ", " + std::to_string(area.height) +
               ") does not lie within the screen";
    }
    return {};
}

Screen::Screen() : _profile(DeviceScreen::Portrait()) {}

bool Screen::SetProfile(const DeviceScreen& profile) {
    if (const std::string problem = profile.Problem(); !problem.empty()) {
        log::Error("Device profile '" + profile.name + "' refused: " + problem, "Screen");
        return false;
    }
    _profile = profile;
    return true;
}

}  // namespace vornik::ui
