#pragma once

// Touch and mouse state for polling. Hosts inject what the device reports at any time between
// frames; the engine's input phase turns it into this frame's state, so every component of a
// frame sees the same touches. Screen pixels, origin at the bottom-left corner.

#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace vornik::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The pointer most game code follows: mouse button 0 while it is in use, otherwise the first
// touch.
struct PrimaryPointer {
    bool held = false;      // down now
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    glm::vec2 position{0};
};

class Input {
  public:
    // Host side. A press and release that both fall between two frames still show as Began in
    // one frame and Ended in the next. Pressing a finger that is down moves it; moving or
    // releasing a finger that is not down is ignored.
    void PressTouch(int fingerId, glm::vec2 position);
    void MoveTouch(int fingerId, glm::vec2 position);
    void ReleaseTouch(int fingerId);
    void CancelTouch(int fingerId);
    void SetMousePosition(glm::vec2 position);
    void PressMouse();
    void ReleaseMouse();

    // Polling: this frame's state.
    std::span<const Touch> touches() const { return _touches; }
    std::size_t touchCount() const { return _touches.size(); }
    // Out-of-range indices give a default (Canceled) touch rather than undefined behaviour.
    Touch GetTouch(std::size_t index) const;
    // Only button 0 exists; other buttons read as up.
    bool GetMouseButton(int button) const { return button == 0 && _mouseFrame.held; }
    bool GetMouseButtonDown(int button) const { return button == 0 && _mouseFrame.pressed; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _mouseFrame.released; }
    glm::vec2 mousePosition() const { return _mouseFrame.position; }
    // The host has reported a mouse (its position or a button); a phone has none.
    bool mousePresent() const { return _mousePresent; }
    const PrimaryPointer& primary() const { return _primary; }

    // Frame phase 4, called by the engine.
    void BeginFrame();

  private:
    struct Finger {
        int id = 0;
        glm::vec2 position{0};
        glm::vec2 reported{0};
        bool down = true;
        bool began = true;  // pressed since the last frame, not yet reported
        bool canceled = false;
    };
    struct Mouse {
        glm::vec2 position{0};
        bool down = false;
        bool pressedSince = false;   // a press not yet reported
        bool releasedSince = false;  // a release not yet reported
    };

    Finger* FindFinger(int id);

    std::vector<Finger> _fingers;
    std::vector<Touch> _touches;
    Mouse _mouse;
    PrimaryPointer _mouseFrame;
    PrimaryPointer _primary;
    bool _mousePresent = false;
};

}  // namespace vornik::engine
