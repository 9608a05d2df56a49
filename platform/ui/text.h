#pragma once

// A label: one string drawn inside its rect. Labels ignore presses by default, so a label on a
// button leaves the press to the button's image.

#include <string>

#include "platform/ui/graphic.h"

namespace vornik::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public engine::Cloneable<Text, Graphic> {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;

    std::string TypeName() const override { return "Text"; }
};

}  // namespace vornik::ui
