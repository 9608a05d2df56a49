// Clip and animator controller files: any text is read as both, and is either one or an
// AnimationFileError naming where it is wrong.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_file.h"
#include "platform/scene_data/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<nlohmann::json> document = vornik::scene_data::ParseJsonText(text, error);
    if (!document) {
        return 0;
    }
    try {
        (void)vornik::animation::ParseAnimationClip(*document, "fuzz.json");
    } catch (const vornik::animation::AnimationFileError&) {
    }
    try {
        (void)vornik::animation::ParseAnimatorController(*document, "fuzz.json");
    } catch (const vornik::animation::AnimationFileError&) {
    }
    return 0;
}
