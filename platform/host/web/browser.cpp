#include "platform/host/web/browser.h"

#include <emscripten/emscripten.h>

#include <cstdint>

// The page (index.html) defines window.vornikPage with the functions named below; without it (a
// page of someone else's) every call does the least: states and lines go to the console.

// The JavaScript is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, vornik_vibrate, (const uint32_t* pattern, int count), {
    if (typeof navigator.vibrate !== 'function') {
        return;
    }
    const durations = Array.from(HEAPU32.subarray(pattern >> 2, (pattern >> 2) + count));
    navigator.vibrate(durations);
});

EM_JS(void, vornik_cancel_vibration, (), {
    if (typeof navigator.vibrate === 'function') {
        navigator.vibrate(0);
    }
});

EM_JS(void, vornik_safe_area, (double* out), {
    const page = window.vornikPage;
    const insets = page && page.safeAreaInsets ? page.safeAreaInsets() : [ 0, 0, 0, 0 ];
    for (let i = 0; i < 4; ++i) {
        HEAPF64[(out >> 3) + i] = Number(insets[i]) || 0;
    }
});

EM_JS(void, vornik_set_state, (const char* state, const char* reason), {
    const s = UTF8ToString(state);
    const r = UTF8ToString(reason);
    const page = window.vornikPage;
    if (page && page.setState) {
        page.setState(s, r);
    } else {
        document.documentElement.dataset.state = s;
        if (r) {
            console.error(r);
        }
    }
});

EM_JS(void, vornik_show_status, (const char* text, int problem), {
    const t = UTF8ToString(text);
    const page = window.vornikPage;
    if (page && page.showStatus) {
        page.showStatus(t, problem !== 0);
    }
    (problem ? console.warn : console.log)(t);
});
// clang-format on

namespace vornik::web {

void Vibrate(std::span<const uint32_t> pattern) {
    vornik_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

void CancelVibration() {
    vornik_cancel_vibration();
}

SafeInsets SafeAreaInsets() {
    double values[4] = {};
    vornik_safe_area(values);
    return {values[0], values[1], values[2], values[3]};
}

void SetPageState(const std::string& state, const std::string& reason) {
    vornik_set_state(state.c_str(), reason.c_str());
}

void ShowStatus(const std::string& text, bool problem) {
    vornik_show_status(text.c_str(), problem ? 1 : 0);
}

}  // namespace vornik::web
