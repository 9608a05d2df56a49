#pragma once

// A screen-space overlay layer: the root of a tree of user-interface objects drawn over the
// scene. Its rect transform covers the screen; its scale maps canvas units to screen pixels, so
// a layout authored for one resolution can fill another. Canvases draw in ascending
// sortingOrder (hierarchy order among equals), each one's objects depth first: parents before
// children, earlier siblings before later ones. What draws last is on top, and takes presses
// first. A canvas under another canvas is drawn as part of it and its sortingOrder is ignored.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/scene_data/described.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::ui {

class Graphic;
class Screen;

enum class CanvasScaleMode {
    ConstantPixelSize,    // scaleFactor as set
    ScaleWithScreenSize,  // scale from referenceResolution and the screen, see scaleFactor()
};
inline constexpr scene_data::EnumName<CanvasScaleMode> kCanvasScaleModeNames[] = {
    {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
constexpr std::span<const scene_data::EnumName<CanvasScaleMode>> EnumNames(CanvasScaleMode) {
    return kCanvasScaleModeNames;
}

class Canvas : public scene_data::Described<Canvas> {
  public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    // For ScaleWithScreenSize: the screen size the layout was authored for, and how much the
    // height rather than the width decides the scale (0 width only, 1 height only).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit in effect: the set factor, or for ScaleWithScreenSize
    // lerp(screen width / reference width, screen height / reference height, match).
    float scaleFactor() const;
    // Refused (error in the log, value kept) unless positive and finite.
    void SetScaleFactor(float factor);

    // No other canvas above it.
    bool isRootCanvas() const;

    // The root canvases of the engine's scenes, in drawing order.
    static const std::vector<Canvas*>& RootCanvases(engine::Engine& engine);
    // Every graphic that draws, in drawing order (the last one on top): enabled graphics on
    // effectively active objects under a root canvas. Kept by the toolkit (UiSystem) and
    // valid until objects or components next change; copy it to keep it longer.
    static const std::vector<Graphic*>& GraphicsInDrawOrder(engine::Engine& engine);

    std::string TypeName() const override { return "Canvas"; }

    // A scale factor read from a file is checked when the canvas wakes.
    template <class D>
    static void Describe(D& d) {
        d.Field("sortingOrder", &Canvas::sortingOrder)
            .Field("scaleMode", &Canvas::scaleMode)
            .Field("scaleFactor", &Canvas::_scaleFactor, 0.01, 100)
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, 0, 1);
    }

  protected:
    void Awake() override;

  private:
    float _scaleFactor = 1.0f;
    mutable const Screen* _screen = nullptr;  // the engine's, found once
};

}  // namespace vornik::ui
