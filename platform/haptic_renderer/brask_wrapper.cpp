/*
 * Forwards each static call to a backend that is chosen anew every time: an installed test backend
 * first, then the loaded library, then the default one. The choice rests on one process-wide
 * state, which the path, error and test methods use directly and so never start a load. Material
 * text is built as a temporary that lives only until the backend call returns.
 */
#include "platform/haptic_renderer/brask_wrapper.h"

#include <memory>

#include "platform/haptic_renderer/native_renderer.h"
#include "platform/log/log.h"

namespace vornik::haptic_renderer {
namespace {

struct WrapperState {
    RendererBackend* testBackend = nullptr;
    std::unique_ptr<NativeRenderer> native;
    bool loadAttempted = false;
    std::string loadError;
    // Answers every call when no renderer could be loaded: its defaults are the harmless ones.
    RendererBackend unavailable;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
WrapperState& State() {
    static WrapperState state;
    return state;
}

RendererBackend& Backend() {
    WrapperState& state = State();
    if (state.testBackend) {
        return *state.testBackend;
    }
    // The flag is set whatever the outcome, so a failed load is neither retried nor logged again
    // until ResetForTests. While a test backend is installed this point is not reached.
    if (!state.loadAttempted) {
        state.loadAttempted = true;
        state.native = NativeRenderer::Load(state.loadError, ExecutableFolder());
        if (!state.native) {
            log::Error(state.loadError, kLogContext);
        }
    }
    return state.native ? static_cast<RendererBackend&>(*state.native) : state.unavailable;
}

}  // namespace

std::string BraskWrapper::parseMaterial(const TextAssetRef& material) {
    std::string text;
    if (!material) {
        return text;
    }
    text.reserve(material->bytes.size());
    for (const std::uint8_t byte : material->bytes) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            // Two bytes hold any value up to 0xFF: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
            // 0xA9. No byte value is rejected.
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

std::int32_t BraskWrapper::AddHM(const TextAssetRef& material) {
    return Backend().AddHM(parseMaterial(material).c_str());
}

float BraskWrapper::GetVibrationLength(std::int32_t id) {
    return Backend().GetVibrationLength(id);
}

float BraskWrapper::GetTextureLength(std::int32_t id) {
    return Backend().GetTextureLength(id);
}

float BraskWrapper::GetVibrationAmp(std::int32_t id, float _step) {
    return Backend().GetVibrationAmp(id, _step);
}

float BraskWrapper::GetTextureAmp(std::int32_t id, float _step) {
    return Backend().GetTextureAmp(id, _step);
}

float BraskWrapper::GetStiffnessAmp(std::int32_t id, float _step) {
    return Backend().GetStiffnessAmp(id, _step);
}

std::int32_t BraskWrapper::Init() {
    return Backend().Init();
}

void BraskWrapper::Quit() {
    Backend().Quit();
}

void BraskWrapper::Reset() {
    Backend().Reset();
}

std::int32_t BraskWrapper::PlayVibration(std::int32_t id) {
    return Backend().PlayVibration(id);
}

std::int32_t BraskWrapper::StopVibration(std::int32_t id) {
    return Backend().StopVibration(id);
}

std::int32_t BraskWrapper::ResetVibration(std::int32_t id) {
    return Backend().ResetVibration(id);
}

std::int32_t BraskWrapper::GetPerceptionRow() {
    return Backend().GetPerceptionRow();
}

std::int32_t BraskWrapper::GetPerceptionCol() {
    return Backend().GetPerceptionCol();
}

std::int32_t BraskWrapper::GetBufferBP(float* buffer, std::int32_t capacity) {
    return Backend().GetBufferBP(buffer, capacity);
}

float BraskWrapper::GetBPHapticsFeedback(std::int32_t row, std::int32_t col) {
    return Backend().GetBPHapticsFeedback(row, col);
}

void BraskWrapper::ComputeHaptics(float seconds) {
    Backend().ComputeHaptics(seconds);
}

std::int32_t BraskWrapper::AddQrCode(const std::string& code) {
    return Backend().AddQrCode(code.c_str());
}

std::int32_t BraskWrapper::UpdateHM(std::int32_t id, const TextAssetRef& material) {
    return Backend().UpdateHM(id, parseMaterial(material).c_str());
}

std::string BraskWrapper::GetLastError() {
    const char* reason = Backend().GetLastError();
    // A null must be replaced before it reaches std::string, which cannot be built from one. The
    // copy frees the caller from the lifetime of the renderer's text.
    return reason != nullptr ? reason : "";
}

bool BraskWrapper::IsAvailable() {
    // Compares addresses, so an installed test backend counts as available even if it overrides
    // nothing.
    return &Backend() != &State().unavailable;
}

std::string BraskWrapper::LibraryPath() {
    const WrapperState& state = State();
    return state.native && !state.testBackend ? state.native->Path() : std::string();
}

const std::string& BraskWrapper::LoadError() {
    // The reference shows later changes: a failed load fills the text and ResetForTests clears it,
    // so copy it to keep it.
    return State().loadError;
}

void BraskWrapper::SetBackendForTests(RendererBackend* backend) {
    State().testBackend = backend;
}

RendererBackend* BraskWrapper::BackendForTests() {
    return State().testBackend;
}

void BraskWrapper::ResetForTests() {
    WrapperState& state = State();
    state.testBackend = nullptr;
    // Destroying the renderer closes its library handle; a reference obtained earlier from
    // Backend() dangles afterwards.
    state.native.reset();
    state.loadAttempted = false;
    state.loadError.clear();
}

}  // namespace vornik::haptic_renderer
