#pragma once

// A vibration player that knows whether its last vibration is still running, so the board's
// minor feedback (cascade pops, selector ticks) can wait its turn while the powers cut in:
//
//     call                        | idle                      | busy (last one still running)
//     ----------------------------+---------------------------+-------------------------------
//     PlayVibration(i)            | plays, busy for i's length | plays, busy restarts from i's
//     RequestPlayVibration(i)     | as PlayVibration(i)       | dropped (nothing is queued)
//
// Busy lasts the material's vibrationLength in game time. An index the player does not know
// plays nothing and leaves it idle, even when it was busy before. Disabling the component makes
// it idle without cancelling the vibration.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/routine.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::tile_matching {

class ExtendedMobileHapticsHandler : public playback::MobileHapticsVibration {
  public:
    using MobileHapticsVibration::MobileHapticsVibration;
    ExtendedMobileHapticsHandler() = default;
    // A copy keeps the material list; it starts idle.
    ExtendedMobileHapticsHandler(const ExtendedMobileHapticsHandler& other)
        : MobileHapticsVibration(other) {}

    // Scene fields: the player's own (its material list) as the playback layer describes them.
    template <class D>
    static void Describe(D& d) {
        if constexpr (requires { playback::MobileHapticsVibration::Describe(d); }) {
            playback::MobileHapticsVibration::Describe(d);
        }
    }

    std::string TypeName() const override { return "ExtendedMobileHapticsHandler"; }

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<ExtendedMobileHapticsHandler>(*this);
    }

    // Plays at once, interrupting whatever runs.
    void PlayVibration(std::int32_t index) override;
    // Plays only when idle.
    virtual void RequestPlayVibration(std::int32_t index);
    // Waits `time` seconds of game time, then marks the player idle.
    virtual engine::Routine WaitVibration(float time);

    // Whether the last vibration played here has not yet lasted its full length.
    bool IsBusy() const { return static_cast<bool>(_vibrationCoroutine); }

  protected:
    void OnDisable() override;

  private:
    void StopWaiting();

    engine::RoutineHandle _vibrationCoroutine;
};

}  // namespace vornik::tile_matching
