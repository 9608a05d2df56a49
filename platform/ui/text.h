/*
 * Keeps a label's string, size and alignment as plain data on top of Graphic and describes them
 * for scene files, where an event can also be bound to SetText.
 */
#pragma once

// A label: one string drawn inside its rect. Labels ignore presses by default, so a label on a
// button leaves the press to the button's image.

#include <string>

#include "platform/scene_data/described.h"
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
inline constexpr scene_data::EnumName<TextAnchor> kTextAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
// The argument only selects this overload by its type; its value is ignored.
constexpr std::span<const scene_data::EnumName<TextAnchor>> EnumNames(TextAnchor) {
    return kTextAnchorNames;
}

class Text : public scene_data::Described<Text, Graphic> {
  public:
    // The field is inherited, so its different default has to be assigned in the constructor body.
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;

    std::string TypeName() const override { return "Text"; }

    // A plain assignment that raises no event, so whoever shows the text reads it from the field.
    void SetText(const std::string& value) { text = value; }

    template <class D>
    static void Describe(D& d) {
        Graphic::Describe(d);
        d.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize, 1, 400)
            .Field("alignment", &Text::alignment)
            .Operation("SetText", &Text::SetText);
    }
};

}  // namespace vornik::ui
