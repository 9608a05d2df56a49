#pragma once

// A TrueType font rasterised with stb_truetype into one atlas per pixel size, made when a size is
// first drawn, so small labels stay crisp instead of being scaled down from one big atlas.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/host/gl/texture.h"

namespace vornik::desktop {

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One glyph placed on the page: window pixels (top-left origin) and atlas coordinates.
struct GlyphQuad {
    glm::vec2 min{0}, max{0};
    glm::vec2 uvMin{0}, uvMax{0};
};

// Decodes UTF-8; a malformed byte reads as U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);

// A larger font file is not read (the shipped one is under 1 MiB).
inline constexpr std::uintmax_t kMaxFontFileBytes = 32 * 1024 * 1024;

class Font {
  public:
    // Throws FontError naming the file when it cannot be read or is not a TrueType font.
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font the host draws with: DejaVu Sans from the system's fonts, else the first .ttf in
    // the assets' fonts folder. Null when there is none, with what was looked for in *searched.
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& assetsRoot,
                                                     std::string* searched = nullptr);

    const std::filesystem::path& File() const { return _file; }

    // Vertical metrics at a pixel size (the em height).
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    float Measure(std::u32string_view text, float size) const;

    // Places the text with its baseline starting at pen (window pixels), calling place for every
    // visible glyph. Returns the pen's x after the text. Needs a current OpenGL context the first
    // time a size is used.
    float Layout(std::u32string_view text, float size, glm::vec2 pen,
                 const std::function<void(const GlyphQuad&)>& place);
    // The atlas of the size the last Layout used.
    const Texture& AtlasFor(float size);

  private:
    struct Atlas;
    Atlas& AtlasOf(float size);
    int PixelSize(float size) const;

    std::filesystem::path _file;
    std::vector<uint8_t> _data;
    struct Info;
    std::unique_ptr<Info> _info;
    std::map<int, std::unique_ptr<Atlas>> _atlases;
};

}  // namespace vornik::desktop
