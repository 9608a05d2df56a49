/*
 * Converts between JSON and the values behind colour, vector, quaternion, reference and asset
 * fields, as the non-template half of the field traits. The readers return false on input they
 * refuse and leave the caller's value alone, so a field keeps its default; the trait then calls
 * FloatsError to choose the message. The writers produce the reference and asset forms from live
 * pointers, with JSON null for a null pointer.
 */
#include "platform/scene_data/field_traits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/asset_cache.h"

namespace vornik::scene_data::detail {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which a plain char from non-ASCII text can hold.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

}  // namespace

void WrongKind(ReadContext& context, std::string_view expected, const nlohmann::json& json) {
    context.Error("wrong kind: expected " + std::string(expected) + ", got " + DescribeJson(json));
}

void OutOfRange(ReadContext& context, const nlohmann::json& json) {
    context.Error("out of range: " + json.dump() + " does not fit the field");
}

// Compares as a double, before any narrowing to float. Infinity and NaN fail the comparison as
// well.
bool FitsFloat(const nlohmann::json& number, double max) {
    return number.is_number() && std::abs(number.get<double>()) <= max;
}

bool ReadFloats(const nlohmann::json& json, float* out, std::size_t count) {
    if (!json.is_array() || json.size() != count) {
        return false;
    }
    // All elements are checked before the first is stored, so a bad last element cannot leave out
    // half written.
    for (std::size_t i = 0; i < count; ++i) {
        if (!FitsFloat(json[i], std::numeric_limits<float>::max())) {
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(json[i].get<double>());
    }
    return true;
}

void FloatsError(ReadContext& context, std::string_view expected, const nlohmann::json& json,
                 std::size_t count) {
    // With the right count and only numbers, size is the sole reason left for ReadFloats to
    // refuse. For a count of 2, [1e39, 0] is out of range, while [1, "a"] or [1] is the wrong
    // kind.
    const bool numbers =
        json.is_array() && json.size() == count &&
        std::all_of(json.begin(), json.end(), [](const auto& e) { return e.is_number(); });
    if (numbers) {
        return OutOfRange(context, json);
    }
    WrongKind(context, expected, json);
}

bool ReadColour(const nlohmann::json& json, glm::vec4& colour) {
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) {
            return false;
        }
        glm::vec4 read{0, 0, 0, 1};
        // Seven characters give channels 0 to 2 and leave alpha at 1; nine also give channel 3.
        // "#ff8000" reads as 255/255 = 1, (8 * 16 + 0)/255 = about 0.502, 0 and alpha 1.
        for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
            const int high = HexDigit(text[1 + channel * 2]);
            const int low = HexDigit(text[2 + channel * 2]);
            if (high < 0 || low < 0) {
                return false;
            }
            read[static_cast<glm::length_t>(channel)] =
                static_cast<float>(high * 16 + low) / 255.0f;
        }
        colour = read;
        return true;
    }
    // Array channels are taken as written, without clamping to 0..1; three numbers leave alpha at
    // 1.
    glm::vec4 read{0, 0, 0, 1};
    if (json.is_array() && json.size() == 3 && ReadFloats(json, &read.r, 3)) {
        colour = read;
        return true;
    }
    if (ReadFloats(json, &read.r, 4)) {
        colour = read;
        return true;
    }
    return false;
}

bool ReadQuaternion(const nlohmann::json& json, glm::quat& rotation) {
    // An object with any further key beside "euler" falls through to ReadFloats, which refuses it
    // for not being an array.
    if (json.is_object() && json.size() == 1 && json.contains("euler")) {
        glm::vec3 degrees;
        if (!ReadFloats(json["euler"], &degrees.x, 3)) {
            return false;
        }
        // Applied z first, then x, then y, as game engines turn euler angles.
        const glm::vec3 radians = glm::radians(degrees);
        const glm::quat x = glm::angleAxis(radians.x, glm::vec3(1, 0, 0));
        const glm::quat y = glm::angleAxis(radians.y, glm::vec3(0, 1, 0));
        const glm::quat z = glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
        rotation = y * x * z;
        return true;
    }
    float xyzw[4];
    if (!ReadFloats(json, xyzw, 4)) {
        return false;
    }
    // The glm constructor takes w first, while the file lists it last.
    const glm::quat read(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    const float length = glm::length(read);
    // A zero quaternion has no direction to normalise; the negated test also refuses a NaN length.
    // Other lengths are scaled to one, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (!(length > 0.0f)) {
        return false;
    }
    rotation = read / length;
    return true;
}

nlohmann::json WriteObjectRef(const engine::SceneObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    return {{"ref", object->name}};
}

nlohmann::json WriteComponentRef(const engine::Component* component) {
    if (component == nullptr) {
        return nullptr;
    }
    return {{"ref", component->object().name}, {"component", component->TypeName()}};
}

nlohmann::json WriteAsset(const WriteContext& context, const void* asset) {
    if (asset == nullptr) {
        return nullptr;
    }
    // The path is looked up by the asset's address in the cache of the context's engine.
    if (const auto path = Assets(context.engine).PathOf(asset)) {
        return {{"asset", *path}};
    }
    return {{"asset", nullptr}};  // made in memory, not from a file
}

}  // namespace vornik::scene_data::detail
