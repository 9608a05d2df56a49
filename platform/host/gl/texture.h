#pragma once

// An OpenGL texture owned by the host, and the sprites loaded from image files by path.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>

#include <glm/vec2.hpp>

namespace vornik::desktop {

class Texture {
  public:
    Texture() = default;
    // rgba: 4 bytes a pixel, top row first. Needs a current OpenGL context.
    Texture(glm::ivec2 size, std::span<const uint8_t> rgba, bool smooth = true);
    // One channel (coverage), for font atlases.
    static Texture Alpha(glm::ivec2 size, std::span<const uint8_t> coverage);
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint32_t Id() const { return _id; }
    glm::ivec2 Size() const { return _size; }
    explicit operator bool() const { return _id != 0; }

  private:
    uint32_t _id = 0;
    glm::ivec2 _size{0};
};

// Larger sprite files, or images of more pixels, are not loaded (ours are at most 64 x 64).
inline constexpr std::uintmax_t kMaxSpriteFileBytes = 16 * 1024 * 1024;
inline constexpr std::uint64_t kMaxSpritePixels = 4096 * 4096;

// Sprites by file, loaded on first use with stb_image. A file that cannot be read is reported once
// in the log and then drawn as a plain quad.
class SpriteCache {
  public:
    // Relative paths are taken from the assets folder.
    explicit SpriteCache(std::filesystem::path assetsRoot) : _root(std::move(assetsRoot)) {}
    // Null when the file cannot be loaded.
    const Texture* Get(const std::string& path);

  private:
    std::filesystem::path _root;
    std::map<std::string, Texture> _loaded;
    std::set<std::string> _failed;
};

}  // namespace vornik::desktop
