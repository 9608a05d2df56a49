/*
 * Turns text into placed glyph quads and the texture they sample, with stb_truetype doing the
 * parsing and rasterising. The constructor loads the whole font file, and the metrics are then
 * read from it at whatever fractional size is asked. Drawing goes through a cache of atlases keyed
 * by whole pixel size: the first use of a size bakes every range in kRanges, later uses find it.
 * Layout picks each glyph out of that atlas and scales it from the baked size to the requested
 * one, so measuring and drawing share one scale.
 */
#include "platform/host/gl/font.h"

#include "platform/files/read_file.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace vornik::desktop {
namespace {

// What the showcase's pages and the panel write: ASCII, Latin-1, dashes, quotes, bullets,
// ellipsis, arrows and a few geometric shapes.
struct Range {
    int first;
    int count;
};
constexpr std::array kRanges = {Range{32, 95},       Range{160, 96},      Range{0x2010, 0x18},
                                Range{0x2190, 0x0A}, Range{0x25A0, 0x30}, Range{0x2713, 2}};
// Bounds on the baked size, which also limit how many atlases can exist. Text outside them still
// draws at its own size, by scaling the quads.
constexpr int kSmallest = 6;
constexpr int kLargest = 160;

}  // namespace

// stb_truetype keeps a pointer to the file's bytes rather than a copy, so this is usable only
// while _data stays alive and unmoved.
struct Font::Info {
    stbtt_fontinfo font{};
    float ascent = 0, descent = 0, lineGap = 0;  // font units
};

struct Font::Atlas {
    int pixelSize = 0;
    glm::ivec2 size{0};
    std::vector<stbtt_packedchar> glyphs;  // all ranges, one after another
    Texture texture;
};

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. E2 82
// AC starts as 2, becomes 0x82, then 0x20AC, the euro sign.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (byte < 0x80) {
            code = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3;
            code = byte & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                valid = false;
            } else {
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
        }
        // Only the lead byte is given up, so what follows is decoded afresh: a cut-off sequence
        // before an 'A' yields U+FFFD and then the 'A'.
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

Font::Font(const std::filesystem::path& file) : _file(file), _info(std::make_unique<Info>()) {
    const files::ReadResult read = files::ReadFile(file, kMaxFontFileBytes);
    if (!read) {
        throw FontError("cannot read the font '" + files::DisplayName(file) +
                        "': " + read.error->Describe());
    }
    _data.assign(read.contents.begin(), read.contents.end());
    const int offset = stbtt_GetFontOffsetForIndex(_data.data(), 0);
    if (_data.size() < 12 || offset < 0 || !stbtt_InitFont(&_info->font, _data.data(), offset)) {
        throw FontError("'" + files::DisplayName(file) + "' is not a TrueType font");
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_info->font, &ascent, &descent, &gap);
    _info->ascent = static_cast<float>(ascent);
    _info->descent = static_cast<float>(descent);
    _info->lineGap = static_cast<float>(gap);
}

// Defined here because Info and Atlas are complete types only in this file, and unique_ptr needs
// that to delete them.
Font::~Font() = default;

std::optional<std::filesystem::path> Font::Find(const std::filesystem::path& assetsRoot,
                                                std::string* searched) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code error;
    if (std::filesystem::is_regular_file(system, error)) {
        return system;
    }
    const std::filesystem::path shipped = assetsRoot / "fonts";
    if (std::filesystem::is_directory(shipped, error)) {
        std::vector<std::filesystem::path> fonts;
        for (const auto& entry : std::filesystem::directory_iterator(shipped, error)) {
            if (entry.path().extension() == ".ttf") {
                fonts.push_back(entry.path());
            }
        }
        // Directory order is unspecified; sorting makes the same font win on every run.
        std::sort(fonts.begin(), fonts.end());
        if (!fonts.empty()) {
            return fonts.front();
        }
    }
    if (searched) {
        *searched = system.string() + " (Debian package fonts-dejavu-core), then *.ttf in " +
                    shipped.string();
    }
    return std::nullopt;
}

float Font::Ascent(float size) const {
    return _info->ascent * stbtt_ScaleForMappingEmToPixels(&_info->font, size);
}

float Font::Descent(float size) const {
    return _info->descent * stbtt_ScaleForMappingEmToPixels(&_info->font, size);
}

// Descent is negative, so subtracting it adds. With 2048 units to the em, ascent 1900, descent
// -500 and no gap, size 16 gives 2400 * 16 / 2048 = 18.75 pixels.
float Font::LineHeight(float size) const {
    return (_info->ascent - _info->descent + _info->lineGap) *
           stbtt_ScaleForMappingEmToPixels(&_info->font, size);
}

// Sums advances plus the kerning between neighbours, without rounding; the last character has no
// pair to kern with.
float Font::Measure(std::u32string_view text, float size) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&_info->font, size);
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&_info->font, static_cast<int>(text[i]), &advance, &bearing);
        width += advance * scale;
        if (i + 1 < text.size()) {
            width += scale * stbtt_GetCodepointKernAdvance(&_info->font, static_cast<int>(text[i]),
                                                           static_cast<int>(text[i + 1]));
        }
    }
    return width;
}

// Rounds to the nearest whole size within the bounds: 13.4 gives 13, 2 gives 6, 300 gives 160.
int Font::PixelSize(float size) const {
    return std::clamp(static_cast<int>(std::lround(size)), kSmallest, kLargest);
}

// Bakes the atlas on a miss, trying squares of 256, 512 and so on until all glyphs fit. The 4096
// square is the last try and is kept either way. Atlases are held by pointer, so a returned
// reference survives later insertions.
Font::Atlas& Font::AtlasOf(float size) {
    const int pixels = PixelSize(size);
    if (auto found = _atlases.find(pixels); found != _atlases.end()) {
        return *found->second;
    }
    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = pixels;
    int glyphCount = 0;
    for (const Range& range : kRanges) {
        glyphCount += range.count;
    }
    // Sized once, before packing, because each range below is handed a raw pointer into this
    // array.
    atlas->glyphs.resize(glyphCount);
    // Small sizes get horizontal oversampling: sharper stems at fractional positions.
    const int oversample = pixels <= 36 ? 2 : 1;
    for (int side = 256;; side *= 2) {
        std::vector<uint8_t> coverage(static_cast<size_t>(side) * side);
        stbtt_pack_context pack{};
        // Stride 0 means tightly packed rows; the one texel of padding keeps neighbouring glyphs
        // from bleeding into each other when sampled.
        if (!stbtt_PackBegin(&pack, coverage.data(), side, side, 0, 1, nullptr)) {
            break;
        }
        stbtt_PackSetOversampling(&pack, oversample, 1);
        std::vector<stbtt_pack_range> ranges;
        int at = 0;
        for (const Range& range : kRanges) {
            stbtt_pack_range packed{};
            // Em size, the same measure as the metrics above.
            packed.font_size = STBTT_POINT_SIZE(static_cast<float>(pixels));
            packed.first_unicode_codepoint_in_range = range.first;
            packed.num_chars = range.count;
            packed.chardata_for_range = atlas->glyphs.data() + at;
            ranges.push_back(packed);
            at += range.count;
        }
        const int fitted = stbtt_PackFontRanges(&pack, _data.data(), 0, ranges.data(),
                                                static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (fitted || side >= 4096) {
            atlas->size = {side, side};
            atlas->texture = Texture::Alpha(atlas->size, coverage);
            break;
        }
    }
    return *_atlases.emplace(pixels, std::move(atlas)).first->second;
}

const Texture& Font::AtlasFor(float size) {
    return AtlasOf(size).texture;
}

float Font::Layout(std::u32string_view text, float size, glm::vec2 pen,
                   const std::function<void(const GlyphQuad&)>& place) {
    Atlas& atlas = AtlasOf(size);
    // The atlas is baked at a whole pixel size; scale its quads to the size asked for.
    const float scale = size / static_cast<float>(atlas.pixelSize);
    // Kerning comes in font units, so it needs the em scale, while the packed quads and advances
    // are in baked pixels and need the ratio above. Size 200 uses the 160 atlas at 1.25.
    const float emScale = stbtt_ScaleForMappingEmToPixels(&_info->font, size);
    const glm::vec2 origin = pen;
    float x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int code = static_cast<int>(text[i]);
        int index = -1;
        // Position of the current range's first glyph: U+2014 lands at 95 + 96 + 4 = 195.
        int at = 0;
        for (const Range& range : kRanges) {
            if (code >= range.first && code < range.first + range.count) {
                index = at + code - range.first;
                break;
            }
            at += range.count;
        }
        if (index < 0) {
            index = '?' - kRanges[0].first;
        }
        // Restarted at zero for each glyph, so the quad comes out relative to the pen and qx ends
        // as the advance in baked pixels. The final 0 turns off snapping to whole pixels.
        float qx = 0, qy = 0;
        stbtt_aligned_quad quad{};
        stbtt_GetPackedQuad(atlas.glyphs.data(), atlas.size.x, atlas.size.y, index, &qx, &qy, &quad,
                            0);
        // A space has an empty quad: it moves the pen but is not placed.
        if (quad.x1 > quad.x0 && quad.y1 > quad.y0) {
            GlyphQuad glyph;
            glyph.min = origin + glm::vec2(x + quad.x0 * scale, quad.y0 * scale);
            glyph.max = origin + glm::vec2(x + quad.x1 * scale, quad.y1 * scale);
            glyph.uvMin = {quad.s0, quad.t0};
            glyph.uvMax = {quad.s1, quad.t1};
            place(glyph);
        }
        x += qx * scale;
        if (i + 1 < text.size()) {
            x += emScale *
                 stbtt_GetCodepointKernAdvance(&_info->font, code, static_cast<int>(text[i + 1]));
        }
    }
    return origin.x + x;
}

}  // namespace vornik::desktop
