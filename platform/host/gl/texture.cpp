/*
 * Uploads pixels into OpenGL textures that have one owner each, and keeps the sprites made from
 * image files. A request passes through the two records of earlier results, then the file read,
 * the size check, the decoder and the upload. Either outcome is stored under the path as the
 * caller wrote it, so later requests for that path do not touch the file. Deleting a texture is an
 * OpenGL call too, so the context must still be current when textures are destroyed or replaced.
 */
#include "platform/host/gl/texture.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/files/printable.h"
#include "platform/files/read_file.h"
#include "platform/host/gl/gl.h"
#include "platform/log/log.h"

namespace vornik::desktop {

Texture::Texture(glm::ivec2 size, std::span<const uint8_t> rgba, bool smooth) : _size(size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    _id = id;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reads size.x * size.y * 4 bytes, so rgba must be at least that long: 64 x 64 needs 16384.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // OpenGL's default minifying filter expects mipmaps; only level 0 is uploaded, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture Texture::Alpha(glm::ivec2 size, std::span<const uint8_t> coverage) {
    // Kept as RGBA (white with the coverage as alpha) so text and images share one shader path.
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    // Only each pixel's fourth byte changes: coverage[2] goes to byte 11, while bytes 8 to 10 stay
    // 255.
    for (size_t i = 0; i < coverage.size(); ++i) {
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

// Zeroing the source's id leaves its destructor nothing to delete.
Texture::Texture(Texture&& other) noexcept : _id(std::exchange(other._id, 0)), _size(other._size) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    // Assigning a texture to itself would otherwise delete the very id it goes on holding.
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

const Texture* SpriteCache::Get(const std::string& path) {
    if (path.empty() || _failed.contains(path)) {
        return nullptr;
    }
    if (auto found = _loaded.find(path); found != _loaded.end()) {
        // Map nodes do not move, so this pointer stays valid while later sprites are added.
        return &found->second;
    }
    std::filesystem::path file(path);
    if (file.is_relative()) {
        file = _root / file;
    }
    const auto fail = [&](const std::string& reason) -> const Texture* {
        _failed.insert(path);
        log::Warning("sprite '" + files::Printable(path) + "' cannot be loaded (" + reason +
                         "); drawn as a plain rectangle",
                     "desktop host");
        return nullptr;
    };
    const files::ReadResult read = files::ReadFile(file, kMaxSpriteFileBytes);
    if (!read) {
        return fail(read.error->Describe());
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(read.contents.data());
    const int size = static_cast<int>(read.contents.size());
    // The limit itself passes: 4096 x 4096 is loaded, 4097 x 4096 is not. When the header cannot
    // be read, the check is skipped and the decoder below reports the reason.
    int width = 0, height = 0, channels = 0;
    // A small file can claim a huge image: the claim is checked before anything is decoded.
    if (stbi_info_from_memory(bytes, size, &width, &height, &channels) &&
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxSpritePixels) {
        return fail("it is " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, more than the limit of " + std::to_string(kMaxSpritePixels));
    }
    // The final 4 asks for RGBA whatever the file holds, which the byte count below relies on;
    // channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
    if (!pixels) {
        return fail(stbi_failure_reason());
    }
    const std::span<const uint8_t> rgba(pixels, static_cast<size_t>(width) * height * 4);
    auto [at, added] = _loaded.emplace(path, Texture({width, height}, rgba, true));
    // glTexImage2D has copied the pixels by the time it returns, so the decoder's buffer can go.
    stbi_image_free(pixels);
    return &at->second;
}

}  // namespace vornik::desktop
