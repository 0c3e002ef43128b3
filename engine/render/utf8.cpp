/*
 * Decodes and encodes UTF-8 with bit arithmetic and sorts code points into classes by fixed
 * ranges. Next advances pos by at least one byte on every path, so a loop over the text ends. It
 * reads the byte at pos unchecked, so pos must be below the text's size.
 */
#include "engine/render/utf8.h"

namespace engine::utf8 {

char32_t Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // The lead byte's top bits give the number of continuation bytes; a stray continuation byte
    // gives 0.
    int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : 0;
    if (extra == 0 || pos + extra >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // Drops the length bits: for E2 82 AC extra is 2, 0x2 remains, and the loop builds 0x20AC.
    char32_t cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte alone, so a valid character right after a broken sequence is
            // still decoded.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

bool IsBreakAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

bool IsNeutral(char32_t cp) {
    // Digits are neutral too, as the ASCII letters are the only exception here.
    if (cp < 0x80) return !((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'));
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x2000 && cp <= 0x206F) || cp == 0xA0 ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x0964 && cp <= 0x0965);
}

const char* ScriptTag(char32_t cp) {
    if ((cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF)) return "Deva";
    if (cp >= 0x0400 && cp <= 0x052F) return "Cyrl";
    if (cp >= 0x3040 && cp <= 0x309F) return "Hira";
    if (cp >= 0x30A0 && cp <= 0x30FF) return "Kana";
    // Kana also pass this test, so their own tags have to be checked first.
    if (IsBreakAnywhere(cp)) return "Hani";
    return "Latn";
}

}  // namespace engine::utf8
