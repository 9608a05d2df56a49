/*
 * Collects shapes as vertices and indices in two arrays and sends them to OpenGL in one draw when
 * the texture or clip changes, on a clear, or at End. The shapes share one shader and vertex
 * format: a mode in each vertex selects plain or rounded edges, and untextured shapes sample a
 * white texel, so both kinds of edge can share a batch. Drawing methods must call Use before
 * reading the vertex count, because Use may flush and empty the arrays. Shapes appear in the order
 * they were added.
 */
#include "platform/host/gl/renderer_2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "platform/host/gl/framebuffer_rect.h"
#include "platform/host/gl/gl.h"
#include "platform/host/gl/shader_program.h"

namespace vornik::desktop {
namespace {

// Floats because they travel in the w of a vertex's shape; the fragment shader tells them apart
// with thresholds at 0.5 and 1.5.
constexpr float kModePlain = 0;
constexpr float kModeRounded = 1;
constexpr float kModeOutsideRounded = 2;

// Turns window pixels into clip space and flips y: in an 800x600 window, (400, 0) becomes (0, 1),
// the middle of the top edge.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vec2 ndc = vec2(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
}
)";

constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor * texture(uTexture, vUv);
    if (vShape.w > 0.5) {
        vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        color.a *= vShape.w > 1.5 ? clamp(0.5 + d, 0.0, 1.0) : clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = color;
}
)";

// Relies on the Corners order: unit x runs from corner 0 to 3 and from 1 to 2, and unit y from the
// bottom edge to the top.
glm::vec2 Bilinear(const Corners& c, glm::vec2 unit) {
    const glm::vec2 bottom = c[0] + (c[3] - c[0]) * unit.x;
    const glm::vec2 top = c[1] + (c[2] - c[1]) * unit.x;
    return bottom + (top - bottom) * unit.y;
}

// The point where a ray from the unit square's centre at angle leaves the square.
glm::vec2 SquareEdge(float angle) {
    // Dividing by the larger component stretches the direction until it touches a side: 45° lands
    // on (1, 1) and 0° on (1, 0.5). Sine and cosine are not zero together, so reach is positive.
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    const float reach = std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + 0.5f * d / reach;
}

}  // namespace

Corners CornersOf(const WindowRect& r) {
    // Window y grows downwards, so the bottom corners take y + height.
    return {glm::vec2{r.x, r.y + r.height}, glm::vec2{r.x, r.y}, glm::vec2{r.x + r.width, r.y},
            glm::vec2{r.x + r.width, r.y + r.height}};
}

std::vector<glm::vec2> FillOutline(const Fill& fill) {
    std::vector<glm::vec2> outline;
    FillOutline(fill, outline);
    return outline;
}

void FillOutline(const Fill& fill, std::vector<glm::vec2>& outline) {
    outline.clear();
    // NaN and infinity count as 0 and show nothing; clamp alone would let NaN through.
    const float a = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.0f, 1.0f) : 0.0f;
    if (a <= 0) {
        return;
    }
    switch (fill.method) {
        case FillMethod::Horizontal: {
            // Any origin other than 1 fills from the left. An amount of 0.25 from the right spans
            // 0.75 to 1.
            const float from = fill.origin == 1 ? 1 - a : 0;
            const float to = fill.origin == 1 ? 1 : a;
            outline.insert(outline.end(), {{from, 0}, {from, 1}, {to, 1}, {to, 0}});
            return;
        }
        case FillMethod::Vertical: {
            const float from = fill.origin == 1 ? 1 - a : 0;
            const float to = fill.origin == 1 ? 1 : a;
            outline.insert(outline.end(), {{0, from}, {0, to}, {1, to}, {1, from}});
            return;
        }
        case FillMethod::Radial360: {
            constexpr float pi = std::numbers::pi_v<float>;
            // Origins step a quarter turn anticlockwise from the bottom: -90°, 0°, 90° and 180°.
            // Others are clamped to the nearest of these.
            const float start =
                -pi / 2 + static_cast<float>(std::clamp(fill.origin, 0, 3)) * pi / 2;
            // With y up, angles grow anticlockwise, so a clockwise fill has a negative sweep. It
            // cannot be zero here, because a zero amount has already returned.
            const float sweep = 2 * pi * a * (fill.clockwise ? -1.0f : 1.0f);
            // The start, the square's corners the sweep passes (at most 17 candidates, of which
            // a sweep of at most one turn meets four or five), and the end.
            std::array<float, 20> angles{start};
            std::size_t count = 1;
            // The square's corners lie at odd multiples of 45°; the edge is straight between them.
            for (int k = -8; k <= 8; ++k) {
                const float corner = pi / 4 + static_cast<float>(k) * pi / 2;
                // How far along the sweep the corner lies, from 0 to 1 for either direction. The
                // strict test leaves out corners at the very start or end, which are added
                // separately.
                const float along = (corner - start) / sweep;
                if (along > 0 && along < 1) {
                    angles[count++] = corner;
                }
            }
            angles[count++] = start + sweep;
            // Corners were found by rising angle, which is backwards for a clockwise sweep, so
            // they are sorted by progress; start and end keep their places. A clockwise quarter
            // from the bottom gives the centre, (0.5, 0), (0, 0) and (0, 0.5).
            std::sort(angles.begin() + 1, angles.begin() + static_cast<std::ptrdiff_t>(count) - 1,
                      [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
            outline.push_back({0.5f, 0.5f});
            for (std::size_t i = 0; i < count; ++i) {
                outline.push_back(SquareEdge(angles[i]));
            }
            return;
        }
    }
}

Renderer2D::Renderer2D() {
    _program = BuildProgram(kVertexShader, kFragmentShader, "the 2D renderer");
    _viewportUniform = glGetUniformLocation(_program, "uViewport");

    GLuint vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    _vao = vao;
    _vbo = buffers[0];
    _ibo = buffers[1];
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    // Each pointer call records the buffer bound at that moment, so _vbo must be bound first.
    // Flush can then refill that buffer without describing the attributes again.
    const auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 2, offsetof(Vertex, local));
    attribute(4, 4, offsetof(Vertex, shape));
    glBindVertexArray(0);

    // Multiplying by white leaves a shape's colour as it is, so plain shapes need no shader of
    // their own.
    const uint8_t white[4] = {255, 255, 255, 255};
    _white = Texture({1, 1}, white, false);
}

Renderer2D::~Renderer2D() {
    GLuint buffers[2] = {_vbo, _ibo};
    glDeleteBuffers(2, buffers);
    GLuint vao = _vao;
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(_program);
}

void Renderer2D::Begin(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // Held to at least 1 because the vertex shader and SetClip both divide by the window size.
    _windowSize = glm::max(windowSize, glm::ivec2(1));
    _drawableSize = glm::max(drawableSize, glm::ivec2(1));
    _current = {};
    _texture = _white.Id();
    glViewport(0, 0, _drawableSize.x, _drawableSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that translucent shapes do not thin an opaque frame: alpha 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer2D::End() {
    // The last batch has to be drawn while its clip is still in force, and before the counts are
    // copied to _last.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    _last = _current;
}

void Renderer2D::Clear(const Color& color) {
    // Shapes queued earlier must reach the frame before the clear, or they would be drawn on top
    // of it later.
    Flush();
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer2D::ClearRect(const WindowRect& rect, const Color& color) {
    WindowRect area = rect;
    if (_clip) {
        const float left = std::max(area.x, _clip->x);
        const float top = std::max(area.y, _clip->y);
        const float right = std::min(area.x + area.width, _clip->x + _clip->width);
        const float bottom = std::min(area.y + area.height, _clip->y + _clip->height);
        // Rectangles that do not overlap give a negative size, held to 0 here and then skipped.
        area = {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    // Copied because the next SetClip overwrites _clip. That call also flushes, so earlier shapes
    // land beneath the cleared area.
    const std::optional<WindowRect> clip = _clip;
    SetClip(area);
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SetClip(clip);
}

void Renderer2D::SetClip(const std::optional<WindowRect>& clip) {
    // Queued shapes belong to the old clip, so they are drawn before the scissor changes.
    Flush();
    _clip = clip;
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // glScissor takes framebuffer pixels, while clips are in window pixels.
    const glm::vec2 scale = glm::vec2(_drawableSize) / glm::vec2(_windowSize);
    const FramebufferRect box = ToFramebuffer(*clip, scale, _drawableSize.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
}

void Renderer2D::Use(uint32_t texture) {
    // Zero stands for no texture.
    if (texture == 0) {
        texture = _white.Id();
    }
    if (texture != _texture) {
        Flush();
        _texture = texture;
    }
}

uint32_t Renderer2D::Push(const Vertex& vertex) {
    _vertices.push_back(vertex);
    return static_cast<uint32_t>(_vertices.size() - 1);
}

void Renderer2D::Flush() {
    // Vertices without indices draw nothing, so they are dropped and the next batch numbers from
    // 0.
    if (_indices.empty()) {
        _vertices.clear();
        return;
    }
    glUseProgram(_program);
    // The window size, not the drawable size, because positions are in window pixels; the viewport
    // set in Begin does the scaling to framebuffer pixels.
    glUniform2f(_viewportUniform, static_cast<float>(_windowSize.x),
                static_cast<float>(_windowSize.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)), _indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    _current.drawCalls += 1;
    _current.vertices += static_cast<int>(_vertices.size());
    // Clearing keeps the arrays' capacity for the next batch.
    _vertices.clear();
    _indices.clear();
}

void Renderer2D::FillRect(const WindowRect& rect, const Color& color) {
    FillQuad(CornersOf(rect), color);
}

void Renderer2D::FillRoundedRect(const WindowRect& rect, float radius, const Color& color) {
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    Use(0);
    const glm::vec2 half{rect.width / 2, rect.height / 2};
    // A radius over half the shorter side would break the distance formula, so it stops there: a
    // 100x40 rectangle rounds by at most 20.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 centre{rect.x + half.x, rect.y + half.y};
    const Corners corners = CornersOf(rect);
    const uint32_t first = static_cast<uint32_t>(_vertices.size());
    for (const glm::vec2& corner : corners) {
        // The offset from the centre is interpolated across the quad and gives the shader each
        // pixel's place. Its y points down, which does not matter because the shape is symmetric
        // and the shader takes absolute values.
        Push({corner, {0.5f, 0.5f}, color, corner - centre, {half.x, half.y, r, kModeRounded}});
    }
    _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void Renderer2D::FillOutsideRoundedRect(const WindowRect& area, const WindowRect& hole,
                                        float radius, const Color& color) {
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    Use(0);
    const glm::vec2 half{std::max(0.0f, hole.width / 2), std::max(0.0f, hole.height / 2)};
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // The quad covers area, but distances are measured from the hole's centre, so the shader cuts
    // the hole out of it.
    const glm::vec2 centre{hole.x + half.x, hole.y + half.y};
    const uint32_t first = static_cast<uint32_t>(_vertices.size());
    for (const glm::vec2& corner : CornersOf(area)) {
        Push({corner,
              {0.5f, 0.5f},
              color,
              corner - centre,
              {half.x, half.y, r, kModeOutsideRounded}});
    }
    _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void Renderer2D::FillQuad(const Corners& corners, const Color& color, const Texture* texture,
                          const UvRect& uv) {
    // A default Fill has amount 1, so its outline is the whole quad.
    DrawImage(corners, color, texture, uv, Fill{});
}

void Renderer2D::DrawImage(const Corners& corners, const Color& color, const Texture* texture,
                           const UvRect& uv, const Fill& fill, float cornerRadius) {
    std::vector<glm::vec2>& outline = _outline;
    FillOutline(fill, outline);
    if (outline.size() < 3 || color.a <= 0) {
        return;
    }
    Use(texture ? texture->Id() : 0);
    // Measured along the edges, so a rotated image keeps its true width and height for rounding.
    const glm::vec2 size{glm::length(corners[3] - corners[0]),
                         glm::length(corners[1] - corners[0])};
    const glm::vec2 half = size / 2.0f;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    const glm::vec4 shape =
        radius > 0 ? glm::vec4(half, radius, kModeRounded) : glm::vec4(0, 0, 0, kModePlain);
    const uint32_t first = static_cast<uint32_t>(_vertices.size());
    for (const glm::vec2& unit : outline) {
        // Unit y points up and texture y down, so the bottom edge takes uv.max.y.
        const glm::vec2 texel{uv.min.x + unit.x * (uv.max.x - uv.min.x),
                              uv.max.y - unit.y * (uv.max.y - uv.min.y)};
        // The local position is relative to the whole image, not its filled part, so a half-filled
        // image has rounded outer corners and a straight cut.
        Push({Bilinear(corners, unit), texel, color, (unit - 0.5f) * size, shape});
    }
    // Fans from the first point: four points give triangles 0 1 2 and 0 2 3. For a radial fill
    // that point is the centre, so sweeps over half a turn still fill properly.
    for (uint32_t i = 1; i + 1 < outline.size(); ++i) {
        _indices.insert(_indices.end(), {first, first + i, first + i + 1});
    }
}

void Renderer2D::FillPolygon(std::span<const glm::vec2> points, const Color& color) {
    if (points.size() < 3) {
        return;
    }
    Use(0);
    const uint32_t first = static_cast<uint32_t>(_vertices.size());
    for (const glm::vec2& p : points) {
        Push({p, {0.5f, 0.5f}, color, {0, 0}, {0, 0, 0, kModePlain}});
    }
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        _indices.insert(_indices.end(), {first, first + i, first + i + 1});
    }
}

void Renderer2D::FillCircle(glm::vec2 centre, float radius, const Color& color) {
    // A square rounded by half its side is a circle; a radius of 0 or less draws nothing.
    FillRoundedRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, color);
}

void Renderer2D::DrawLine(glm::vec2 from, glm::vec2 to, float width, const Color& color) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    // Coinciding points have no direction, and the division below would be by zero.
    if (length <= 0) {
        return;
    }
    // Half the width at right angles to the line: from (0, 0) to (10, 0) with width 4, side is (0,
    // 2).
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width / 2);
    const Corners corners{from - side, from + side, to + side, to - side};
    FillQuad(corners, color);
}

void Renderer2D::DrawPolyline(std::span<const glm::vec2> points, float width, const Color& color) {
    // Segments are separate quads without joins, so translucent lines look denser where they
    // overlap. Fewer than two points draw nothing.
    for (size_t i = 1; i < points.size(); ++i) {
        DrawLine(points[i - 1], points[i], width, color);
    }
}

float Renderer2D::DrawText(Font& font, std::u32string_view text, glm::vec2 pen, float size,
                           const Color& color) {
    if (size <= 0 || text.empty()) {
        return pen.x;
    }
    // Selected before any glyph is pushed, so the whole text goes into a batch with its atlas.
    Use(font.AtlasFor(size).Id());
    // One pointer captured: small enough for std::function to hold without the heap.
    struct Glyphs {
        Renderer2D& renderer;
        const Color& color;
    } const glyphs{*this, color};
    // The callback points at a local, so it must not be called after this method returns.
    return font.Layout(text, size, pen, [to = &glyphs](const GlyphQuad& glyph) {
        Renderer2D& self = to->renderer;
        const Color& color = to->color;
        // Read afresh for each glyph, since its four corners are numbered from the current end of
        // the batch.
        const uint32_t first = static_cast<uint32_t>(self._vertices.size());
        const glm::vec4 shape{0, 0, 0, kModePlain};
        self.Push(
            {{glyph.min.x, glyph.max.y}, {glyph.uvMin.x, glyph.uvMax.y}, color, {0, 0}, shape});
        self.Push({glyph.min, glyph.uvMin, color, {0, 0}, shape});
        self.Push(
            {{glyph.max.x, glyph.min.y}, {glyph.uvMax.x, glyph.uvMin.y}, color, {0, 0}, shape});
        self.Push({glyph.max, glyph.uvMax, color, {0, 0}, shape});
        self._indices.insert(self._indices.end(),
                             {first, first + 1, first + 2, first, first + 2, first + 3});
    });
}

float Renderer2D::DrawText(Font& font, std::string_view utf8, glm::vec2 pen, float size,
                           const Color& color) {
    return DrawText(font, DecodeUtf8(utf8), pen, size, color);
}

}  // namespace vornik::desktop
