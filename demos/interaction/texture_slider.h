#pragma once

// Feels the slider's value as a distance travelled along a texture: every frame, held or not,
// moved or not, the texture player is told where along the material's texture the slider stands.
// The player alone decides from the change of distance whether a new stretch of texture is to
// be felt, so a slider at rest costs one call a frame and no vibration. The slider's range is
// therefore the range of distances along the texture (its length in the texture's unit).
// No player: nothing is called and nothing is logged.

#include "demos/interaction/a_haptics_slider.h"
#include "platform/engine/clone_map.h"
#include "platform/engine/ref.h"
#include "playback/mobile_haptics_texture.h"

namespace vornik::demos {

class TextureSlider : public AHapticsSlider {
  public:
    TextureSlider() = default;
    // A copy keeps the settings; the value it plays starts at 0 until its slider reports one.
    TextureSlider(const TextureSlider& other)
        : AHapticsSlider(other), mobileHapticsTexture(other.mobileHapticsTexture) {}

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<TextureSlider>(*this);
    }
    void RemapReferences(const engine::CloneMap& map) override;

    playback::MobileHapticsTexture* Handler() const { return mobileHapticsTexture.Get(); }
    void SetHandler(playback::MobileHapticsTexture* player) { mobileHapticsTexture = player; }

    std::string TypeName() const override { return "TextureSlider"; }

    template <class D>
    static void Describe(D& d) {
        AHapticsSlider::Describe(d);
        d.Field("mobileHapticsTexture", &TextureSlider::mobileHapticsTexture);
    }

  protected:
    void Update() override;
    void OnValueChanged(float value) override;

  private:
    engine::Ref<playback::MobileHapticsTexture> mobileHapticsTexture;
    float _sliderLastValue = 0;  // the value last reported by the slider
};

}  // namespace vornik::demos
