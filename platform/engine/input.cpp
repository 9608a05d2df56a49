/*
 * Collects finger and mouse changes as they arrive and turns them into one frame's snapshot. The
 * press, move, release and cancel calls change _fingers and _mouse, while the polling getters read
 * _touches, _mouseFrame and _primary, which BeginFrame alone rewrites. A change therefore shows at
 * the next BeginFrame, except mousePresent(), which turns true at once.
 */
#include "platform/engine/input.h"

#include <algorithm>

namespace vornik::engine {

// Skips lifted fingers that still wait for their last report, so pressing the same id again adds a
// new entry. The pointer is good only until _fingers next grows or shrinks.
Input::Finger* Input::FindFinger(int id) {
    for (Finger& finger : _fingers) {
        if (finger.id == id && finger.down) {
            return &finger;
        }
    }
    return nullptr;
}

void Input::PressTouch(int fingerId, glm::vec2 position) {
    if (Finger* finger = FindFinger(fingerId)) {
        finger->position = position;
        return;
    }
    _fingers.push_back(Finger{fingerId, position, position, true, true, false});
}

void Input::MoveTouch(int fingerId, glm::vec2 position) {
    if (Finger* finger = FindFinger(fingerId)) {
        finger->position = position;
    }
}

void Input::ReleaseTouch(int fingerId) {
    if (Finger* finger = FindFinger(fingerId)) {
        finger->down = false;
    }
}

void Input::CancelTouch(int fingerId) {
    if (Finger* finger = FindFinger(fingerId)) {
        finger->down = false;
        finger->canceled = true;
    }
}

void Input::SetMousePosition(glm::vec2 position) {
    _mouse.position = position;
    _mousePresent = true;
}

void Input::PressMouse() {
    _mousePresent = true;
    if (!_mouse.down) {
        _mouse.down = true;
        _mouse.pressedSince = true;
    }
}

void Input::ReleaseMouse() {
    if (_mouse.down) {
        _mouse.down = false;
        _mouse.releasedSince = true;
    }
}

Touch Input::GetTouch(std::size_t index) const {
    if (index < _touches.size()) {
        return _touches[index];
    }
    Touch none;
    // A default Touch has phase Began, which would read as a new press.
    none.phase = TouchPhase::Canceled;
    return none;
}

void Input::BeginFrame() {
    _touches.clear();
    for (Finger& finger : _fingers) {
        Touch touch;
        touch.fingerId = finger.id;
        touch.position = finger.position;
        // Covers all moves since the last frame: reported at (10, 10), then moved to (14, 10) and
        // (20, 10), gives (10, 0).
        touch.deltaPosition = finger.position - finger.reported;
        // Tested before down, so a finger pressed and lifted between two frames still reports
        // Began first.
        if (finger.began) {
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = glm::vec2(0);
            finger.began = false;
        } else if (!finger.down) {
            touch.phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else {
            // Exact comparison: a finger that moved away and back between frames counts as
            // Stationary.
            touch.phase =
                touch.deltaPosition == glm::vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        finger.reported = finger.position;
        _touches.push_back(touch);
    }
    // A finger leaves once its Ended or Canceled frame has been seen.
    std::erase_if(_fingers, [this](const Finger& finger) {
        return !finger.down && std::any_of(_touches.begin(), _touches.end(), [&](const Touch& t) {
            return t.fingerId == finger.id &&
                   (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
        });
    });

    // A press and a release in one interval: pressed now, released next frame.
    PrimaryPointer mouse;
    mouse.position = _mouse.position;
    if (_mouse.pressedSince) {
        mouse.pressed = true;
        // Set even if the button is already up again, so a quick click has one held frame.
        mouse.held = true;
        _mouse.pressedSince = false;
    } else if (_mouse.releasedSince) {
        mouse.released = true;
        _mouse.releasedSince = false;
    } else {
        mouse.held = _mouse.down;
    }
    _mouseFrame = mouse;

    // The release frame still belongs to the mouse, otherwise a touch could hide the release.
    if (mouse.held || mouse.pressed || mouse.released || _touches.empty()) {
        _primary = mouse;
    } else {
        const Touch& first = _touches.front();
        _primary.position = first.position;
        _primary.pressed = first.phase == TouchPhase::Began;
        _primary.released = first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled;
        _primary.held = !_primary.released;
    }
}

}  // namespace vornik::engine
