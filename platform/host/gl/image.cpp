/*
 * Reads, writes and samples images held as tightly packed rows of four bytes per pixel, top row
 * first. File failures come back as a false result or an empty image, with the reason in the error
 * string if the caller passed one.
 */
#include "platform/host/gl/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <system_error>

namespace vornik::desktop {

std::array<uint8_t, 4> Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return {0, 0, 0, 0};
    }
    // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) {
            *error = "cannot write '" + file.string() + "': " + why;
        }
        return false;
    };
    if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return fail("the image is empty");
    }
    if (file.has_parent_path()) {
        std::error_code ignored;
        // A failure here is ignored because the write below then fails and reports it.
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        return fail("the file could not be created");
    }
    return true;
}

Image LoadImage(const std::filesystem::path& file, std::string* error) {
    Image image;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
    if (pixels == nullptr) {
        if (error != nullptr) {
            *error = "cannot read " + file.string() + ": " + stbi_failure_reason();
        }
        return {};
    }
    image.rgba.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace vornik::desktop
