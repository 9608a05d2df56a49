#include "platform/host/desktop/audio_preview.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/log.h"

namespace vornik::desktop {
namespace {

constexpr double kLead = 0.06;     // seconds queued ahead: about three frames at 60 Hz
constexpr double kMaxDrift = 0.1;  // beyond this the queue is taken as the truth

// alsa-lib writes its complaints straight to standard error: on a machine without a sound card
// SDL's search for an output costs eight lines of them. While Open looks, they are collected
// instead, and the last goes into the log line that says the preview is silent. The library is
// the one SDL loads itself (same name, so the same copy); without it there is nothing to quiet.
class AlsaMessages {
  public:
    AlsaMessages() {
        _library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (_library != nullptr) {
            _setHandler =
                reinterpret_cast<SetHandler>(dlsym(_library, "snd_lib_error_set_handler"));
        }
        if (_setHandler != nullptr) {
            const std::lock_guard lock(Mutex());
            Collected().clear();
            _setHandler(&Collect);
        }
    }
    ~AlsaMessages() {
        if (_setHandler != nullptr) {
            _setHandler(nullptr);  // alsa-lib's own handler again, for whatever plays later
        }
        if (_library != nullptr) {
            dlclose(_library);
        }
    }
    AlsaMessages(const AlsaMessages&) = delete;
    AlsaMessages& operator=(const AlsaMessages&) = delete;

    std::vector<std::string> Take() {
        const std::lock_guard lock(Mutex());
        return std::exchange(Collected(), {});
    }

  private:
    // alsa-lib's snd_lib_error_handler_t and snd_lib_error_set_handler, declared here so that
    // building needs no ALSA headers.
    using Handler = void (*)(const char* file, int line, const char* function, int error,
                             const char* format, ...);
    using SetHandler = int (*)(Handler handler);

    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Collected() {
        static std::vector<std::string> collected;
        return collected;
    }
    static void Collect(const char* /*file*/, int /*line*/, const char* function, int /*error*/,
                        const char* format, ...) {
        char text[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        const std::lock_guard lock(Mutex());
        Collected().push_back(std::string(text) +
                              (function ? std::string(" (") + function + ")" : ""));
    }

    void* _library = nullptr;
    SetHandler _setHandler = nullptr;
};

std::string WithAlsaMessage(std::string text, const std::vector<std::string>& messages) {
    if (!messages.empty()) {
        // The last is where it gave up ("Unknown PCM default"); the rest led there.
        text += "; ALSA: " + messages.back();
        if (messages.size() > 1) {
            text += ", after " + std::to_string(messages.size() - 1) + " more messages";
        }
    }
    return text;
}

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
    AlsaMessages alsa;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(WithAlsaMessage(std::string("audio preview off: no audio (") + SDL_GetError(),
                                  alsa.Take()) +
                      ")",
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
        log::Info(
            WithAlsaMessage(std::string("audio preview off: no audio output (") + SDL_GetError(),
                            alsa.Take()) +
                ")",
            "desktop host");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    for (const std::string& message : alsa.Take()) {
        log::Info("ALSA: " + message, "desktop host");  // it works, but said something on the way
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
