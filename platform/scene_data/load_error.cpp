#include "platform/scene_data/load_error.h"

#include "platform/files/printable.h"

namespace vornik::scene_data {

std::string LoadError::Text() const {
    // Names and values come from the file, whose control characters must not reach a terminal.
    std::string text = file;
    if (!object.empty()) {
        text += ": object \"" + object + "\"";
    }
    if (!field.empty()) {
        text += ": field " + field;
    }
    return files::Printable(text + ": " + message);
}

}  // namespace vornik::scene_data
