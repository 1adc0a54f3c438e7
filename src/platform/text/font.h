#pragma once
// A TrueType font baked into a glyph atlas (stb_truetype) at one pixel size; text is laid out
// from it at any size by scaling.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace rv {

class Texture;

/// One glyph's quad, in font pixels with y up and the first line's baseline at y = 0.
struct GlyphQuad {
    Vec2 min, max;
    Vec2 uvMin, uvMax;
    /// The y of its line's baseline.
    float baseline = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    /// The block's extent in font pixels: x from 0 to width, y from top (ascent of the first
    /// line) down to bottom (descent of the last line, negative).
    float width = 0, top = 0, bottom = 0;
};

class Font {
  public:
    /// Bakes the font file at `pixelHeight`; nullptr with `problem` when it cannot be read.
    static std::unique_ptr<Font> load(const std::string& file, float pixelHeight,
                                      std::string& problem);
    ~Font();

    /// The size the atlas was baked at, in pixels; layouts are in these pixels.
    float pixelHeight() const { return pixelHeight_; }
    float lineHeight() const { return lineHeight_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    /// Lays out UTF-8 text, lines split at '\n', each aligned within the widest. Characters the
    /// atlas lacks show as '?'.
    TextLayout layout(std::string_view utf8, TextAlign align) const;

  private:
    Font() = default;
    struct Baked;
    std::unique_ptr<Baked> baked_;
    std::shared_ptr<Texture> atlas_;
    float pixelHeight_ = 0, ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

}  // namespace rv
