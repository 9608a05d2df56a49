#pragma once

// A kind of asset that scene fields of type std::shared_ptr<const A> hold: how to load one from
// a file. Haptic materials (haptic_renderer::TextAsset) are built in; the UI toolkit adds
// sprites the same way:
//
//     registry.AddAssetKind<Sprite>("sprite", [](const std::filesystem::path& file) {
//         return LoadSprite(file);  // std::shared_ptr<const Sprite>; throws with a message
//     });

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace vornik::scene_data {

struct AssetKind {
    std::string name;  // "text", "sprite": for messages and the inspector
    std::type_index type;
    // Reads the file; throws (any std::exception, its message naming the problem) when it
    // cannot.
    std::function<std::shared_ptr<const void>(const std::filesystem::path& file)> load;
};

}  // namespace vornik::scene_data
