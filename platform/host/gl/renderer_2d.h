#pragma once

// The host's small 2D renderer on OpenGL 3.3: coloured and textured quads of any shape (four
// corners, so rotated UI rectangles draw as they are), rounded rectangles (a distance field in
// the fragment shader, smooth at any scale), filled images (horizontal, vertical or radial fill),
// convex polygons, lines and text. Everything between Begin and End is batched into as few draw
// calls as texture and clip changes allow. Coordinates are window pixels, top-left origin.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/host/gl/font.h"
#include "platform/host/gl/phone_layout.h"
#include "platform/host/gl/texture.h"

namespace vornik::desktop {

using Color = glm::vec4;  // straight (not premultiplied) RGBA, 0..1

// A quad's corners in the UI toolkit's order: bottom-left, top-left, top-right, bottom-right of
// the rectangle as it stands upright (rotation may move them anywhere on the page).
using Corners = std::array<glm::vec2, 4>;
Corners CornersOf(const WindowRect& rect);

// Part of a texture, in texture coordinates with the image's top row at y 0.
struct UvRect {
    glm::vec2 min{0, 0};
    glm::vec2 max{1, 1};
};

// How much of an image shows. Horizontal: from the left (origin 0) or right (1). Vertical: from
// the bottom (0) or top (1). Radial360: a sweep around the centre from the bottom (0), right (1),
// top (2) or left (3), clockwise or not.
enum class FillMethod { Horizontal, Vertical, Radial360 };
struct Fill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1;  // clamped to 0..1
    int origin = 0;
    bool clockwise = true;
};

// The fill's outline in the rectangle's own unit square (x right, y up, 0..1): the points of a
// convex polygon for linear fills, a fan around (0.5, 0.5) for radial ones. Empty when nothing
// shows.
std::vector<glm::vec2> FillOutline(const Fill& fill);
// The same into `outline`, replacing what it held: a caller drawing every frame keeps one.
void FillOutline(const Fill& fill, std::vector<glm::vec2>& outline);

class Renderer2D {
  public:
    struct Stats {
        int drawCalls = 0;
        int vertices = 0;
    };

    // Needs a current OpenGL 3.3 context; throws std::runtime_error when a shader does not build.
    Renderer2D();
    ~Renderer2D();
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // windowSize in window coordinates, drawableSize in framebuffer pixels (they differ on
    // high-density displays).
    void Begin(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    void End();
    Stats LastFrame() const { return _last; }

    // Clears the frame to a colour; call after Begin.
    void Clear(const Color& color);
    // An opaque colour over a window rect, within the clip: a clear of that rect, which a
    // software renderer does as a fill of memory rather than a shaded pixel at a time.
    void ClearRect(const WindowRect& rect, const Color& color);
    // Restricts drawing to a rectangle (null: the whole window).
    void SetClip(const std::optional<WindowRect>& clip);
    const std::optional<WindowRect>& clip() const { return _clip; }

    void FillRect(const WindowRect& rect, const Color& color);
    void FillRoundedRect(const WindowRect& rect, float radius, const Color& color);
    // Fills area except a rounded rectangle inside it: a phone's bezel over whatever the screen
    // drew into its corners.
    void FillOutsideRoundedRect(const WindowRect& area, const WindowRect& hole, float radius,
                                const Color& color);
    void FillQuad(const Corners& corners, const Color& color, const Texture* texture = nullptr,
                  const UvRect& uv = {});
    // An image as the UI toolkit has it: a tinted sprite (or plain colour without one) shown up to
    // its fill, its corners rounded by cornerRadius (window pixels) in its own frame, so a rotated
    // or partly filled rounded image keeps its outline.
    void DrawImage(const Corners& corners, const Color& color, const Texture* texture,
                   const UvRect& uv, const Fill& fill, float cornerRadius = 0);
    // A convex polygon (fan from the first point).
    void FillPolygon(std::span<const glm::vec2> points, const Color& color);
    void FillCircle(glm::vec2 centre, float radius, const Color& color);
    void DrawLine(glm::vec2 from, glm::vec2 to, float width, const Color& color);
    void DrawPolyline(std::span<const glm::vec2> points, float width, const Color& color);
    // Text with its baseline starting at pen; returns the pen's x after it.
    float DrawText(Font& font, std::u32string_view text, glm::vec2 pen, float size,
                   const Color& color);
    float DrawText(Font& font, std::string_view utf8, glm::vec2 pen, float size,
                   const Color& color);

  private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;  // rounded rectangles: position from the rectangle's centre
        glm::vec4 shape;  // half width, half height, corner radius, mode
    };
    void Use(uint32_t texture);
    void Flush();
    uint32_t Push(const Vertex& vertex);

    uint32_t _program = 0;
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    int _viewportUniform = -1;
    Texture _white;
    uint32_t _texture = 0;
    glm::ivec2 _windowSize{1}, _drawableSize{1};
    std::optional<WindowRect> _clip;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<glm::vec2> _outline;  // DrawImage's, kept between calls
    Stats _current, _last;
};

}  // namespace vornik::desktop
