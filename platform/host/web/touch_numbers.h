#pragma once

// Which of the engine's touches a new finger on the page is. Touch 0 is the pointer (the mouse's,
// and on a phone the first finger's): a finger takes the lowest number no finger holds, 0 first
// unless the mouse holds it, so the first finger down is the pointer, as on a phone, and a
// number is used again once its finger has lifted.

#include <map>

namespace vornik::web {

// `held`: the browser's id of each finger down -> its touch number.
inline int NextTouchNumber(const std::map<long, int>& held, bool mouseHeld) {
    for (int number = mouseHeld ? 1 : 0;; ++number) {
        bool taken = false;
        for (const auto& [id, touch] : held) {
            taken = taken || touch == number;
        }
        if (!taken) {
            return number;
        }
    }
}

}  // namespace vornik::web
