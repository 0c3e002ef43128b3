// Lays a label's text out in its rect: rich-text runs, per-glyph font fallback (a character the first
// font lacks is set in the next font of the table that has it), wrapping at the rect width (at spaces,
// and between ideographs), line spacing and alignment. The result is a list of pieces, each one string
// in one face, size and style, ready to be rasterised as one texture.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

class FontLibrary;

struct TextLayoutInput {
    std::string text;
    std::string font;
    int fontSize = 0;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Vector2 rectSize;
    float pixelsPerUnit = 1;  // rasterisation pixels per local unit
    bool operator==(const TextLayoutInput&) const = default;
};

struct TextPiece {
    int face = -1;
    int pixelSize = 0;
    int style = 0;  // TTF style bits
    std::string text;
    bool ownColor = false;  // a <color> tag: `color` replaces the label's colour
    Color color;
    Rect rect;  // local units from the rect's top-left corner, y down
};

struct TextLayout {
    std::vector<TextPiece> pieces;
};

TextLayout LayoutText(FontLibrary& fonts, const TextLayoutInput& input);

}  // namespace engine
