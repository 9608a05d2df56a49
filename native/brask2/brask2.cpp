// The exported entry points. Each one catches everything: an exception must never cross into a
// caller that knows only C.

#include "native/brask2/brask2.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "native/brask2/material_parser.h"
#include "native/brask2/material_store.h"

namespace {

using vornik::brask2::Material;
using vornik::brask2::MaterialStore;

// Where one material's vibration stands. Stopping clears just the flag, so the position outlives a
// stop.
struct Playhead {
    float seconds = 0.0f;
    bool playing = false;
};

struct Renderer {
    MaterialStore materials;
    std::map<int, Playhead> playheads;  // only materials that were ever played
    float feedback = 0.0f;              // the one perception cell, as of the last ComputeHaptics
    std::string lastError;              // why the latest AddHM or UpdateHM rejected its text
};

// Built on first use, which is why the entry points work without Init. All of them share this one
// object.
Renderer& State() {
    static Renderer renderer;
    return renderer;
}

template <typename Result, typename Body>
Result Guarded(Result fallback, Body body) {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

template <typename Getter>
float Read(int id, Getter getter) {
    return Guarded(0.0f, [&] {
        const Material* material = State().materials.Find(id);
        return material ? getter(*material) : 0.0f;
    });
}

// The material, or null with the reason kept for GetLastError.
std::unique_ptr<const Material> Parse(const char* text) {
    // Checked first because building a string_view from a null pointer is undefined.
    if (!text) {
        State().lastError = "no text (a null pointer)";
        return nullptr;
    }
    auto parsed = vornik::brask2::ParseMaterial(std::string_view(text));
    // A success empties the reason, so an older failure is not reported after it.
    State().lastError = parsed.material ? std::string() : std::move(parsed.error);
    return std::move(parsed.material);
}

template <typename Change>
int ChangePlayhead(int id, Change change) {
    return Guarded(-1, [&] {
        // Looked up before playheads is indexed, because operator[] would create an entry for an
        // unknown id.
        if (!State().materials.Find(id)) {
            return -1;
        }
        change(State().playheads[id]);
        return 0;
    });
}

}  // namespace

extern "C" {

int AddHM(const char* material) {
    return Guarded(-1, [&] {
        auto parsed = Parse(material);
        return parsed ? State().materials.Add(std::move(parsed)) : -1;
    });
}

int UpdateHM(int id, const char* material) {
    return Guarded(-1, [&] {
        // Parsed before the store is touched, so a bad text leaves the old material in place. The
        // playhead is not touched either: a playing vibration goes on from its position along the
        // new curve.
        auto parsed = Parse(material);
        if (!parsed) {
            return -1;
        }
        if (!State().materials.Replace(id, std::move(parsed))) {
            // Parse has just emptied lastError, so an unknown id needs its own reason.
            State().lastError = "no material has the id " + std::to_string(id);
            return -1;
        }
        return id;
    });
}

const char* GetLastError(void) {
    return State().lastError.c_str();
}

int AddQrCode(const char*) {
    return -1;
}

float GetVibrationLength(int id) {
    return Read(id, [](const Material& m) { return m.VibrationLength(); });
}

float GetTextureLength(int id) {
    return Read(id, [](const Material& m) { return m.TextureLength(); });
}

float GetVibrationAmp(int id, float _step) {
    return Read(id, [=](const Material& m) { return m.VibrationAmp(_step); });
}

float GetTextureAmp(int id, float _step) {
    return Read(id, [=](const Material& m) { return m.TextureAmp(_step); });
}

float GetStiffnessAmp(int id, float _step) {
    return Read(id, [=](const Material& m) { return m.StiffnessAmp(_step); });
}

int Init(void) {
    return 0;
}

void Quit(void) {
    for (auto& [id, playhead] : State().playheads) {
        playhead.playing = false;
    }
    // The cell would otherwise keep the last amplitude until the next ComputeHaptics.
    State().feedback = 0.0f;
}

void Reset(void) {
    State().materials.Clear();
    // Ids start again at 0, so a playhead left behind would make a new material with the same id
    // play unasked.
    State().playheads.clear();
    State().feedback = 0.0f;
}

// Starts over from 0 even when the material is already playing.
int PlayVibration(int id) {
    return ChangePlayhead(id, [](Playhead& playhead) { playhead = {0.0f, true}; });
}

int StopVibration(int id) {
    return ChangePlayhead(id, [](Playhead& playhead) { playhead.playing = false; });
}

// The flag stays as it is: a playing vibration goes on from 0, a stopped one stays stopped.
int ResetVibration(int id) {
    return ChangePlayhead(id, [](Playhead& playhead) { playhead.seconds = 0.0f; });
}

void ComputeHaptics(float seconds) {
    Renderer& state = State();
    // NaN, infinite and negative times become a step of 0; the feedback is still worked out again
    // at the current positions.
    const float step = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    float strongest = 0.0f;
    for (auto& [id, playhead] : state.playheads) {
        const Material* material = state.materials.Find(id);
        if (!playhead.playing || !material) {
            continue;
        }
        playhead.seconds += step;
        // With a length of 0.5, a playhead at 0.4 and a step of 0.2 reaches 0.6, stops and adds
        // nothing to this frame. A position exactly at the length is still read.
        if (playhead.seconds > material->VibrationLength()) {
            playhead.playing = false;
            continue;
        }
        // The strongest amplitude is taken, not the sum, so several vibrations at once stay within
        // 0..1.
        strongest = std::max(strongest, material->VibrationAmp(playhead.seconds));
    }
    // Written even when nothing plays, which brings the cell back to 0 after the last vibration
    // ends.
    state.feedback = strongest;
}

int GetPerceptionRow(void) {
    return 1;
}

int GetPerceptionCol(void) {
    return 1;
}

// Reads the stored value, so a vibration just started shows up only after the next ComputeHaptics.
float GetBPHapticsFeedback(int row, int col) {
    return row == 0 && col == 0 ? State().feedback : 0.0f;
}

int GetBufferBP(float* buffer, int capacity) {
    if (!buffer || capacity < 1) {
        return 0;
    }
    buffer[0] = State().feedback;
    return 1;
}

}  // extern "C"
