/*
 * Turns a label's text into positioned pieces, each of one run and one face, with rectangles in
 * local units. The stages run in a fixed order, each reading what the earlier ones stored:
 * characters with their styles, then words, then lines, then placement. Words and lines hold
 * indices rather than text, so the characters must not change once words are split. Fonts are
 * measured in pixels and the results divided by pixelsPerUnit.
 */
#include "engine/render/text_layout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/render/font_library.h"
#include "engine/render/utf8.h"
#include "engine/ui/rich_text.h"

namespace engine {

namespace {

// Glyph sizes are capped, so a stray <size=5000> cannot ask for enormous glyph surfaces.
constexpr int kMaxPixelSize = 512;

// Size 20 at 1.5 pixels per unit gives 30; size 400 at 2 would give 800 and is held to 512. The
// lower bound keeps tiny text at one pixel.
int PixelSize(float size, float pixelsPerUnit) {
    return Mathf::Clamp(Mathf::RoundToInt(size * pixelsPerUnit), 1, kMaxPixelSize);
}

// Passed as the parser's base colour: untagged runs carry it, and no tag can produce it.
constexpr Color kLabelColour{-1, -1, -1, -1};

// One per run, found through Char::run. When `ownColor` is false, `color` is just the kLabelColour
// marker and not a colour to draw with.
struct RunStyle {
    int pixelSize;
    int style;
    bool ownColor;
    Color color;
};

// `run` indexes styles_, while `face` is the library's own face number, not a position in *faces_.
struct Char {
    char32_t cp;
    int run;
    int face;
};

// All three indices are equal for the word that stands for an empty line.
struct Word {
    size_t begin, coreEnd, end;  // chars [begin, end); [coreEnd, end) are trailing spaces
    bool hardBreak = false;      // a newline follows
};

// Good for one Run: the vectors are appended to and not cleared. It keeps references to the input
// and the library, so both must outlive it.
class Layouter {
public:
    Layouter(FontLibrary& fonts, const TextLayoutInput& in) : fonts_(fonts), in_(in) {}

    TextLayout Run() {
        faces_ = &fonts_.FacesOf(in_.font);
        // Later steps rely on this: they read the first face and divide by pixelsPerUnit.
        if (faces_->empty() || in_.text.empty() || in_.pixelsPerUnit <= 0) return {};
        SplitRuns();
        SplitWords();
        BreakLines();
        return Place();
    }

private:
    void SplitRuns() {
        std::vector<TextRun> runs;
        if (in_.richText) runs = ParseRichText(in_.text, kLabelColour, in_.fontSize);
        else runs.push_back({in_.text, kLabelColour, in_.fontSize, false});
        // Declared outside the loop so the face carries over from run to run, and a mark that
        // opens a run can stay with the letter before it.
        int face = (*faces_)[0];
        for (size_t r = 0; r < runs.size(); ++r) {
            const TextRun& run = runs[r];
            int px = PixelSize(static_cast<float>(run.size), in_.pixelsPerUnit);
            styles_.push_back({px, run.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL, !(run.color == kLabelColour), run.color});
            for (size_t pos = 0; pos < run.text.size();) {
                char32_t cp = utf8::Next(run.text, pos);
                if (cp == '\r') continue;
                if (cp == '\n') {
                    // Kept as a character so that SplitWords can see the break; no word's range
                    // includes it.
                    chars_.push_back({cp, static_cast<int>(r), face});
                    continue;
                }
                if (cp == '\t') cp = ' ';
                // Marks and punctuation stay in the face of the letter before them (shaping needs
                // them together); spaces and letters take the first face that has them.
                bool keepFace = utf8::IsNeutral(cp) && !utf8::IsSpace(cp) && fonts_.HasGlyph(face, cp);
                if (!keepFace) {
                    int found = fonts_.FaceWithGlyph(*faces_, cp);
                    if (found < 0) continue;  // no font has it: leave it out rather than draw a box
                    face = found;
                }
                chars_.push_back({cp, static_cast<int>(r), face});
            }
        }
    }

    // For "ab cd" the space at 2 sets coreEnd, and the "c" at 3 closes the word as [0, 3) with its
    // core ending at 2. The final close adds [3, 5).
    void SplitWords() {
        Word word{0, 0, 0};
        bool trailing = false;
        auto close = [&](size_t at, bool hardBreak) {
            word.end = at;
            if (!trailing) word.coreEnd = at;
            word.hardBreak = hardBreak;
            words_.push_back(word);
            word = {at, at, at};
            trailing = false;
        };
        for (size_t i = 0; i < chars_.size(); ++i) {
            char32_t cp = chars_[i].cp;
            if (cp == '\n') {
                close(i, true);
                // The next word starts past the newline, not on it as `close` left it.
                word = {i + 1, i + 1, i + 1};
                continue;
            }
            if (utf8::IsSpace(cp)) {
                if (!trailing) word.coreEnd = i;
                trailing = true;
                continue;
            }
            bool cjk = utf8::IsBreakAnywhere(cp);
            bool afterCjk = i > word.begin && utf8::IsBreakAnywhere(chars_[i - 1].cp);
            // Such a character may be split from its neighbours on both sides. Testing `i >
            // word.begin` first avoids closing an empty word and keeps i - 1 inside the current
            // one.
            if (i > word.begin && (trailing || cjk || afterCjk)) close(i, false);
        }
        // Text ending in a newline gets a last empty word, so "a" and a newline make two lines.
        // With no characters at all there is still one empty word.
        if (word.begin < chars_.size() || words_.empty() || words_.back().hardBreak) close(chars_.size(), false);
    }

    // Width in local units of chars [begin, end), set piece by piece.
    float Measure(size_t begin, size_t end) {
        float width = 0;
        ForEachPiece(begin, end, [&](size_t b, size_t e) { width += PieceWidth(b, e); });
        return width;
    }

    // Calls `f` once for each longest stretch sharing run and face, in order, and not at all for
    // an empty range. Measure and Place both split this way, so measured and placed widths come
    // from the same kind of pieces.
    template <class F>
    void ForEachPiece(size_t begin, size_t end, F&& f) {
        for (size_t b = begin; b < end;) {
            size_t e = b + 1;
            while (e < end && chars_[e].run == chars_[b].run && chars_[e].face == chars_[b].face) ++e;
            f(b, e);
            b = e;
        }
    }

    std::string Text(size_t begin, size_t end) const {
        std::string s;
        for (size_t i = begin; i < end; ++i) utf8::Append(s, chars_[i].cp);
        return s;
    }

    TTF_Font* FontOf(size_t charIndex) {
        const RunStyle& st = styles_[chars_[charIndex].run];
        return fonts_.Open(chars_[charIndex].face, st.pixelSize, st.style);
    }

    // The piece is measured as one string, since kerning and shaping can make it differ from the
    // sum of its characters. A font that does not open counts as 0 wide, matching Place, which
    // skips that piece.
    float PieceWidth(size_t b, size_t e) {
        TTF_Font* font = FontOf(b);
        if (!font) return 0;
        std::string s = Text(b, e);
        FontLibrary::PrepareShaping(font, s);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w / in_.pixelsPerUnit;
    }

    void BreakLines() {
        std::vector<size_t> line;
        float width = 0;
        for (size_t w = 0; w < words_.size(); ++w) {
            const Word& word = words_[w];
            float core = Measure(word.begin, word.coreEnd);
            // Only the core has to fit, so trailing spaces may hang over the edge: after 60 units
            // a core of 40 still fits in 100. The 0.01 absorbs float rounding. A word wider than
            // the rectangle gets a line to itself, with no empty line before it.
            if (in_.wrap && !line.empty() && width + core > in_.rectSize.x + 0.01f) {
                lines_.push_back(line);
                line.clear();
                width = 0;
            }
            line.push_back(w);
            width += core + Measure(word.coreEnd, word.end);
            if (word.hardBreak) {
                lines_.push_back(line);
                line.clear();
                width = 0;
            }
        }
        if (!line.empty()) lines_.push_back(line);
    }

    TextLayout Place() {
        struct LineMetrics {
            size_t begin, end;
            float skip, ascent;
        };
        std::vector<LineMetrics> metrics;
        int primary = (*faces_)[0];
        float total = 0;
        for (size_t l = 0; l < lines_.size(); ++l) {
            // Stopping at the last word's coreEnd keeps trailing spaces out of the alignment.
            size_t begin = words_[lines_[l].front()].begin, end = words_[lines_[l].back()].coreEnd;
            int px = PixelSize(static_cast<float>(in_.fontSize), in_.pixelsPerUnit);
            if (begin < end) {
                // A line with characters takes the largest size among them; an empty one keeps the
                // label's own size, so blank lines still have height.
                px = 0;
                for (size_t i = begin; i < end; ++i) px = std::max(px, styles_[chars_[i].run].pixelSize);
            }
            // Line metrics come from the primary face in normal style, so a fallback face or bold
            // text does not change the spacing.
            TTF_Font* font = fonts_.Open(primary, px, TTF_STYLE_NORMAL);
            float skip = font ? TTF_FontLineSkip(font) / in_.pixelsPerUnit : 0;
            float ascent = font ? TTF_FontAscent(font) / in_.pixelsPerUnit : 0;
            metrics.push_back({begin, end, skip, ascent});
            // Line spacing applies between lines, not after the last: three lines of skip 10 at
            // spacing 1.5 total 15 + 15 + 10 = 40.
            total += l + 1 < lines_.size() ? skip * in_.lineSpacing : skip;
        }

        // The value counts along rows of three: 5 gives column 2 and row 1, which is right-aligned
        // and vertically centred.
        int column = static_cast<int>(in_.alignment) % 3, row = static_cast<int>(in_.alignment) / 3;
        // Text taller than the rectangle gets a negative start when centred or bottom-aligned, and
        // so sticks out above it.
        float y = row == 0 ? 0 : row == 1 ? (in_.rectSize.y - total) / 2 : in_.rectSize.y - total;
        TextLayout out;
        for (const LineMetrics& m : metrics) {
            size_t first = out.pieces.size();
            float x = 0;
            float baseline = y + m.ascent;
            ForEachPiece(m.begin, m.end, [&](size_t b, size_t e) {
                TTF_Font* font = FontOf(b);
                if (!font) return;
                const RunStyle& st = styles_[chars_[b].run];
                float width = PieceWidth(b, e);
                // Pieces of different sizes share the baseline: with a line ascent of 16, a piece
                // whose ascent is 10 starts 6 below the top of the line.
                float top = baseline - TTF_FontAscent(font) / in_.pixelsPerUnit;
                float height = TTF_FontHeight(font) / in_.pixelsPerUnit;
                out.pieces.push_back({chars_[b].face, st.pixelSize, st.style, Text(b, e), st.ownColor, st.color,
                                      {x, top, width, height}});
                x += width;
            });
            // The line's width is known only after its pieces are placed from 0, so they are moved
            // afterwards: 60 wide in 100 shifts by 20 when centred and 40 when right-aligned.
            float shift = column == 0 ? 0 : column == 1 ? (in_.rectSize.x - x) / 2 : in_.rectSize.x - x;
            for (size_t i = first; i < out.pieces.size(); ++i) out.pieces[i].rect.x += shift;
            y += m.skip * in_.lineSpacing;
        }
        return out;
    }

    FontLibrary& fonts_;
    const TextLayoutInput& in_;
    const std::vector<int>* faces_ = nullptr;
    std::vector<RunStyle> styles_;
    std::vector<Char> chars_;
    std::vector<Word> words_;
    std::vector<std::vector<size_t>> lines_;
};

}  // namespace

TextLayout LayoutText(FontLibrary& fonts, const TextLayoutInput& input) { return Layouter(fonts, input).Run(); }

}  // namespace engine
