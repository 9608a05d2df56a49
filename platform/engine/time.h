#pragma once

// Game time of one Engine. Accumulated in double precision so long runs do not drift; read as
// float seconds, as components expect.

#include <cstdint>

namespace vornik::engine {

class Time {
  public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;  // seconds

    // Game time (seconds) at the start of this frame: the sum of every scaled frame duration so
    // far, this frame's included. Inside a fixed step, the physics clock instead.
    float time() const { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }
    // Scaled duration (seconds) of the frame that has just passed; fixedDeltaTime inside a
    // fixed step, so FixedUpdate code can use it as well.
    float deltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float unscaledTime() const { return static_cast<float>(_unscaledTime); }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    // The physics clock (seconds): game time that the fixed steps have covered.
    float fixedTime() const { return static_cast<float>(_fixedTime); }
    float fixedDeltaTime() const { return _fixedDeltaTime; }
    float timeScale() const { return _timeScale; }
    // Frames begun so far: 0 before the first Tick, 1 during the first.
    std::uint64_t frameCount() const { return _frameCount; }
    bool inFixedStep() const { return _inFixedStep; }

    // Negative or non-finite scales are taken as 0 (time stands still).
    void SetTimeScale(float scale);
    // Ignored unless positive and finite.
    void SetFixedDeltaTime(float seconds);

  private:
    friend class Engine;

    double _time = 0;
    double _fixedTime = 0;
    double _unscaledTime = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _fixedDeltaTime = kDefaultFixedDeltaTime;
    float _timeScale = 1;
    std::uint64_t _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace vornik::engine
