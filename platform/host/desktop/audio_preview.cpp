#include "platform/host/desktop/audio_preview.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/log/log.h"

namespace vornik::desktop {
namespace {

constexpr double kLead = 0.06;     // seconds queued ahead: about three frames at 60 Hz
constexpr double kMaxDrift = 0.1;  // beyond this the queue is taken as the truth

}  // namespace

AudioPreview::~AudioPreview() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool AudioPreview::Open() {
    if (_device != 0 || _openTried) {
        return _device != 0;
    }
    _openTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(std::string("audio preview off: no audio (") + SDL_GetError() + ")",
                  "desktop host");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = _settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) {
        log::Info(std::string("audio preview off: no audio output (") + SDL_GetError() + ")",
                  "desktop host");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _device = device;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioPreview::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled && _device != 0) {
        SDL_ClearQueuedAudio(_device);
        _state = {};
    }
}

void AudioPreview::Pump(double now, const Envelope& envelope) {
    if (_device == 0 || !_enabled) {
        return;
    }
    const double rate = _settings.sampleRate;
    const double queued = SDL_GetQueuedAudioSize(_device) / (sizeof(float) * rate);
    // The queue says when the next sample will sound; resynchronise when it ran dry or the clocks
    // drifted apart (a paused debugger, a slow frame).
    if (queued <= 0 || std::abs(_nextTime - (now + queued)) > kMaxDrift) {
        _nextTime = now + queued;
    }
    const double missing = kLead - queued;
    if (missing <= 0) {
        return;
    }
    _block.resize(static_cast<size_t>(std::ceil(missing * rate)));
    SynthesizeTone(_block, _nextTime, envelope, _settings, _state);
    SDL_QueueAudio(_device, _block.data(), static_cast<Uint32>(_block.size() * sizeof(float)));
    _nextTime += static_cast<double>(_block.size()) / rate;
}

}  // namespace vornik::desktop
