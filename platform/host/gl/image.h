#pragma once

// Pixels read back from the window: screenshots, and what the window and browser tests look at.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vornik::desktop {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel, top row first

    bool Empty() const { return width <= 0 || height <= 0; }
    // Transparent black outside the image.
    std::array<uint8_t, 4> Pixel(int x, int y) const;
};

// Writes the image as a PNG, creating the file's folder. False, with a reason naming the file in
// *error, when it cannot be written.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error = nullptr);

// Reads a PNG (or any format stb_image knows) as 4 bytes a pixel; an empty image, with a reason
// naming the file in *error, when it cannot be read.
Image LoadImage(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace vornik::desktop
