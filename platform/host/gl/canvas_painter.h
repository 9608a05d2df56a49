#pragma once

// Draws the UI toolkit's canvases on the phone's screen: every graphic in the toolkit's drawing
// order (the same order its event system takes as "topmost" reversed), images with their colour,
// sprite and fill, labels with their size and alignment. Reads only the toolkit's public
// interface; the engine knows nothing of this.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host/gl/font.h"
#include "platform/host/gl/phone_layout.h"
#include "platform/host/gl/renderer_2d.h"
#include "platform/host/gl/texture.h"

namespace vornik::engine {
class Engine;
}
namespace vornik::ui {
class Text;
}

namespace vornik::desktop {

class CanvasPainter {
  public:
    struct Stats {
        int images = 0;
        int texts = 0;
    };

    // font may be null: labels are then left out (the host says why once, in the log).
    CanvasPainter(Renderer2D& renderer, Font* font, SpriteCache& sprites)
        : _renderer(renderer), _font(font), _sprites(sprites) {}

    // Which canvases a call paints: root canvases with a negative sortingOrder are backdrops,
    // painted behind the world's meshes and shapes; the others in front of them.
    enum class Layer { All, Backdrop, Front };

    Stats Paint(engine::Engine& engine, const PhoneLayout& layout, Layer layer = Layer::All);

  private:
    // A label's lines as last wrapped, kept while the label draws with the same text, size and
    // width: wrapping and measuring every frame is most of a page's drawing.
    struct Wrapped {
        std::string text;
        float size = 0;
        float width = 0;
        std::vector<std::u32string> lines;
        std::vector<float> widths;  // of each line at that size
        std::uint64_t frame = 0;    // the last frame it was drawn in
    };
    const Wrapped& WrappedLines(const ui::Text& label, float size, float width);

    Renderer2D& _renderer;
    Font* _font;
    SpriteCache& _sprites;
    std::unordered_map<const ui::Text*, Wrapped> _wrapped;
    std::uint64_t _frame = 0;
};

}  // namespace vornik::desktop
