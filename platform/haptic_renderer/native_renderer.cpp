#include "platform/haptic_renderer/native_renderer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/log/log.h"

#if defined(VORNIK_RENDERER_LINKED_IN)
#include "platform/haptic_renderer/linked_renderer.h"
#endif

namespace vornik::haptic_renderer {
namespace {

struct Candidate {
    std::string file;   // what dlopen is given
    std::string place;  // how the error names it
};

[[maybe_unused]] std::vector<Candidate> Candidates(const std::filesystem::path& executableFolder) {
    if (const char* setting = std::getenv(kLibrarySetting); setting && *setting) {
        return {{setting, std::string("the file named by ") + kLibrarySetting}};
    }
    std::vector<Candidate> candidates;
    if (!executableFolder.empty()) {
        candidates.push_back(
            {(executableFolder / kLibraryFileName).string(), "next to the executable"});
    }
    candidates.push_back({kLibraryFileName, "the loader's search path"});
    return candidates;
}

[[maybe_unused]] std::string DlError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

// A null handle is the program itself, where the renderer is linked in.
void* Lookup(void* handle, const char* name) {
#if defined(VORNIK_RENDERER_LINKED_IN)
    if (handle == nullptr) {
        return LinkedInEntryPoint(name);
    }
#endif
    return dlsym(handle, name);
}

template <typename Function>
Function* Symbol(void* handle, const char* name) {
    return reinterpret_cast<Function*>(Lookup(handle, name));
}

}  // namespace

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    // The error_code overload keeps a failure from throwing; the empty path then makes Candidates
    // skip the executable's folder.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

std::unique_ptr<NativeRenderer> NativeRenderer::Load(
    std::string& error, const std::filesystem::path& executableFolder) {
    const std::string prefix = std::string(
        "Haptic renderer Brask2 unavailable, materials will not "
        "load: ");
    std::string searched;
#if defined(VORNIK_RENDERER_LINKED_IN)
    // Nothing to open: the one candidate is the program.
    static_cast<void>(executableFolder);
    const std::vector<Candidate> candidates = {{"the program", kLinkedInPlace}};
#else
    const std::vector<Candidate> candidates = Candidates(executableFolder);
#endif
    for (const Candidate& candidate : candidates) {
#if defined(VORNIK_RENDERER_LINKED_IN)
        void* handle = nullptr;
#else
        void* handle = dlopen(candidate.file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            searched += (searched.empty() ? "" : "; ") + candidate.place + ": " + DlError();
            continue;
        }
#endif
        std::unique_ptr<NativeRenderer> renderer(new NativeRenderer(handle, candidate.file));
        std::string missing;
        auto require = [&](auto& slot, const char* name) {
            slot = Symbol<std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>>(handle,
                                                                                          name);
            if (!slot) {
                missing += (missing.empty() ? "" : ", ") + std::string(name);
            }
        };
        require(renderer->_addHM, "AddHM");
        require(renderer->_getVibrationLength, "GetVibrationLength");
        require(renderer->_getTextureLength, "GetTextureLength");
        require(renderer->_getVibrationAmp, "GetVibrationAmp");
        require(renderer->_getTextureAmp, "GetTextureAmp");
        require(renderer->_getStiffnessAmp, "GetStiffnessAmp");
        renderer->_getLastError = Symbol<const char*()>(handle, "GetLastError");
        if (!missing.empty()) {
            error = prefix + candidate.file + " (" + candidate.place +
                    ") lacks the entry point(s) " + missing;
            return nullptr;
        }
        return renderer;
    }
    error = prefix + "cannot load " + kLibraryFileName + ". Searched " + searched;
    return nullptr;
}

NativeRenderer::~NativeRenderer() {
    if (_handle != nullptr) {
        dlclose(_handle);
    }
}

template <typename Function>
Function* NativeRenderer::Optional(const char* name) {
    auto found = _optional.find(name);
    if (found == _optional.end()) {
        void* symbol = Lookup(_handle, name);
        if (!symbol) {
            log::Error("Haptic renderer Brask2 at " + _path + " lacks the entry point " + name +
                           "; calls to it do nothing",
                       kLogContext);
        }
        found = _optional.emplace(name, symbol).first;
    }
    return reinterpret_cast<Function*>(found->second);
}

// The optional entry points fall back to the harmless defaults of RendererBackend.
#define VORNIK_OPTIONAL_CALL(name, signature, ...)     \
    if (auto* function = Optional<signature>(#name)) { \
        return function(__VA_ARGS__);                  \
    }                                                  \
    return RendererBackend::name(__VA_ARGS__)

int NativeRenderer::Init() {
    // Expands to a call through Optional<int()>("Init"), or else to RendererBackend::Init(). The
    // qualified name bypasses virtual dispatch; a plain Init() would call this method again
    // without end.
    VORNIK_OPTIONAL_CALL(Init, int());
}
void NativeRenderer::Quit() {
    VORNIK_OPTIONAL_CALL(Quit, void());
}
void NativeRenderer::Reset() {
    VORNIK_OPTIONAL_CALL(Reset, void());
}
int NativeRenderer::PlayVibration(int id) {
    VORNIK_OPTIONAL_CALL(PlayVibration, int(int), id);
}
int NativeRenderer::StopVibration(int id) {
    VORNIK_OPTIONAL_CALL(StopVibration, int(int), id);
}
int NativeRenderer::ResetVibration(int id) {
    VORNIK_OPTIONAL_CALL(ResetVibration, int(int), id);
}
int NativeRenderer::GetPerceptionRow() {
    VORNIK_OPTIONAL_CALL(GetPerceptionRow, int());
}
int NativeRenderer::GetPerceptionCol() {
    VORNIK_OPTIONAL_CALL(GetPerceptionCol, int());
}
int NativeRenderer::GetBufferBP(float* buffer, int capacity) {
    // Without the entry point the result is 0 and the buffer is left unwritten.
    VORNIK_OPTIONAL_CALL(GetBufferBP, int(float*, int), buffer, capacity);
}
float NativeRenderer::GetBPHapticsFeedback(int row, int col) {
    VORNIK_OPTIONAL_CALL(GetBPHapticsFeedback, float(int, int), row, col);
}
void NativeRenderer::ComputeHaptics(float seconds) {
    VORNIK_OPTIONAL_CALL(ComputeHaptics, void(float), seconds);
}
int NativeRenderer::AddQrCode(const char* code) {
    VORNIK_OPTIONAL_CALL(AddQrCode, int(const char*), code);
}
int NativeRenderer::UpdateHM(int id, const char* material) {
    VORNIK_OPTIONAL_CALL(UpdateHM, int(int, const char*), id, material);
}

#undef VORNIK_OPTIONAL_CALL

}  // namespace vornik::haptic_renderer
