// Splits a label's text into styled runs for layout and drawing. Understood tags:
//   <color=#RRGGBB>..</color>  <color=#RRGGBBAA>..</color>  <size=N>..</size>  <b>..</b>
// A tag counts only with its matching close tag, properly nested; anything else (unknown tags,
// unclosed or stray tags, malformed values) stays in the text as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    int size = 0;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// Adjacent runs with the same style are merged; empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize);

// "#RRGGBB" or "#RRGGBBAA" (also without '#'); false when malformed.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine
