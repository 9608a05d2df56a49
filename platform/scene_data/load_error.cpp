#include "platform/scene_data/load_error.h"

namespace vornik::scene_data {

std::string LoadError::Text() const {
    std::string text = file;
    if (!object.empty()) {
        text += ": object \"" + object + "\"";
    }
    if (!field.empty()) {
        text += ": field " + field;
    }
    return text + ": " + message;
}

}  // namespace vornik::scene_data
