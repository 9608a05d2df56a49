#pragma once

// A text asset: a file's raw bytes and the name it goes by, shared by reference. Players keep
// references to the assets listed on them and compare them by identity (the same object), never
// by content; scene data names assets by path and loads them with LoadTextAsset.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vornik::haptic_renderer {

struct TextAsset {
    std::string name;                 // the file name without its extension, e.g. "wood"
    std::string path;                 // where it was read from; empty for an asset made in memory
    std::vector<std::uint8_t> bytes;  // the raw content, untouched
};

// A reference to an asset; null means absent.
using TextAssetRef = std::shared_ptr<const TextAsset>;

// An asset made in memory (tests, tools); path stays empty.
TextAssetRef MakeTextAsset(std::string name, std::vector<std::uint8_t> bytes);
TextAssetRef MakeTextAsset(std::string name, std::string_view text);

class TextAssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A larger file is not read: the renderer accepts at most 1000 curves, far less than this.
inline constexpr std::uintmax_t kMaxTextAssetBytes = 16 * 1024 * 1024;

// Reads a whole file. Throws TextAssetError naming the path and the reason when it cannot be
// read (missing, not a regular file, larger than kMaxTextAssetBytes, unreadable).
TextAssetRef LoadTextAsset(const std::filesystem::path& path);

}  // namespace vornik::haptic_renderer
