/*
 * Uploads pixels to OpenGL textures and loads image files into a cache of them by path. A Texture
 * owns one GL name, with 0 meaning none, and a move hands the name over. A GL context must be
 * current whenever one is made or destroyed.
 */
#include "platform/host/desktop/texture.h"

#include <stb/stb_image.h>

#include <utility>
#include <vector>

#include "platform/host/desktop/gl.h"
#include "platform/log/log.h"

namespace vornik::desktop {

Texture::Texture(glm::ivec2 size, std::span<const uint8_t> rgba, bool smooth) : _size(size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    _id = id;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture Texture::Alpha(glm::ivec2 size, std::span<const uint8_t> coverage) {
    // Kept as RGBA (white with the coverage as alpha) so text and images share one shader path.
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // Coverage 128 becomes the pixel 255, 255, 255, 128.
        rgba[i * 4 + 3] = coverage[i];
    }
    return Texture(size, rgba, true);
}

Texture::~Texture() {
    if (_id != 0) {
        GLuint id = _id;
        glDeleteTextures(1, &id);
    }
}

Texture::Texture(Texture&& other) noexcept : _id(std::exchange(other._id, 0)), _size(other._size) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    // Moving onto itself would otherwise delete the texture and keep its dead name.
    if (this != &other) {
        if (_id != 0) {
            GLuint id = _id;
            glDeleteTextures(1, &id);
        }
        _id = std::exchange(other._id, 0);
        _size = other._size;
    }
    return *this;
}

// Null means there is nothing to draw from. A failed path is remembered, so it is read and warned
// about once, not on every frame.
const Texture* SpriteCache::Get(const std::string& path) {
    if (path.empty() || _failed.contains(path)) {
        return nullptr;
    }
    if (auto found = _loaded.find(path); found != _loaded.end()) {
        return &found->second;
    }
    std::filesystem::path file(path);
    if (file.is_relative()) {
        file = _root / file;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        _failed.insert(path);
        log::Warning("sprite '" + path + "' cannot be loaded (" + stbi_failure_reason() +
                         "); drawn as a plain rectangle",
                     "desktop host");
        return nullptr;
    }
    // The 4 passed to stbi_load forces RGBA output; channels holds the file's own count.
    const std::span<const uint8_t> rgba(pixels, static_cast<size_t>(width) * height * 4);
    auto [at, added] = _loaded.emplace(path, Texture({width, height}, rgba, true));
    // glTexImage2D has copied the pixels by now.
    stbi_image_free(pixels);
    return &at->second;
}

}  // namespace vornik::desktop
