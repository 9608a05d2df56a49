#pragma once

// A renderer in memory for the players' tests: materials are known by their text (the asset's
// bytes as the wrapper hands them over), every other text is rejected, and every query is
// recorded so a test can see what the layer asked and in which order.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/haptic_renderer/renderer_backend.h"

namespace vornik::playback::testing {

struct FakeMaterial {
    float vibrationLength = 0;
    float textureLength = 0;
    std::function<float(float)> vibration = [](float) { return 0.0f; };
    std::function<float(float)> texture = [](float) { return 0.0f; };
    std::function<float(float)> stiffness = [](float) { return 0.0f; };
};

struct Query {
    int id;
    float position;
    bool operator==(const Query&) const = default;
};

class FakeRenderer : public haptic_renderer::RendererBackend {
  public:
    // Ids start away from 0 so a test sees that the renderer's id is the one passed on.
    static constexpr int kFirstId = 40;

    std::map<std::string, FakeMaterial> known;  // by text
    std::vector<std::string> added;             // every AddHM text, accepted or not
    std::vector<Query> vibrationQueries, textureQueries, stiffnessQueries;
    std::string lastError;  // what GetLastError tells

    int AddHM(const char* material) override {
        added.emplace_back(material);
        const auto found = known.find(material);
        if (found == known.end()) {
            lastError = "not a material I know: " + std::string(material);
            return -1;
        }
        lastError.clear();
        _byId.push_back(found->second);
        return kFirstId + static_cast<int>(_byId.size()) - 1;
    }
    const char* GetLastError() override { return lastError.c_str(); }
    float GetVibrationLength(int id) override { return At(id).vibrationLength; }
    float GetTextureLength(int id) override { return At(id).textureLength; }
    float GetVibrationAmp(int id, float step) override {
        vibrationQueries.push_back({id, step});
        return At(id).vibration(step);
    }
    float GetTextureAmp(int id, float step) override {
        textureQueries.push_back({id, step});
        return At(id).texture(step);
    }
    float GetStiffnessAmp(int id, float step) override {
        stiffnessQueries.push_back({id, step});
        return At(id).stiffness(step);
    }

    size_t QueryCount() const {
        return vibrationQueries.size() + textureQueries.size() + stiffnessQueries.size();
    }

  private:
    const FakeMaterial& At(int id) const {
        static const FakeMaterial none;
        const int slot = id - kFirstId;
        return slot >= 0 && slot < static_cast<int>(_byId.size()) ? _byId[slot] : none;
    }
    std::vector<FakeMaterial> _byId;
};

}  // namespace vornik::playback::testing
