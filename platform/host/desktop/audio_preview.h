#pragma once

// Plays the vibrator's envelope as a low tone through SDL audio. Samples are queued from the main
// thread once a frame a little ahead of the device's clock (no audio callback, so nothing is
// shared between threads). Where no audio device exists the preview stays silent: Open writes one
// line in the log and the rest of the program runs as before.

#include <cstdint>
#include <vector>

#include "platform/host/desktop/tone.h"

namespace vornik::desktop {

class AudioPreview {
  public:
    explicit AudioPreview(ToneSettings settings = {}) : _settings(settings) {}
    ~AudioPreview();
    AudioPreview(const AudioPreview&) = delete;
    AudioPreview& operator=(const AudioPreview&) = delete;

    // False (with the reason in the log, once) when there is no audio output.
    bool Open();
    bool IsOpen() const { return _device != 0; }

    // The panel's switch. Off drops what is queued, so the tone stops at once.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    // Queues the tone for the envelope from the device's clock now onwards, enough to last until
    // the next frame and a little more.
    void Pump(double now, const Envelope& envelope);

  private:
    ToneSettings _settings;
    ToneState _state;
    uint32_t _device = 0;
    bool _enabled = true;
    bool _openTried = false;
    double _nextTime = 0;  // device time of the next sample to queue
    std::vector<float> _block;
};

}  // namespace vornik::desktop
