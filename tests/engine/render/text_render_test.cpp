/*
 * Checks text drawing at two levels: pixel tests put a label on the canvas, render a frame and
 * count coloured probes in a rect, while layout tests call LayoutText and inspect the placed
 * pieces without drawing. Both go through the renderer's own font library. The last fixture swaps
 * in a small font table, which has to be in place before the label is rendered, to show what
 * happens when a font or the table itself cannot be used.
 */
#include <SDL2/SDL_ttf.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/data/resources.h"

#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"
#include "render_fixture.h"

namespace engine::render_test {
namespace {

struct Sample {
    // Doubles as the test name suffix, so it must be unique and hold only characters allowed in a
    // test name.
    const char* script;
    const char* text;
};

const Sample kSamples[] = {
    {"Latin", "Hello, world"},
    {"Cyrillic", "Привет, мир"},
    {"ChineseSimplified", "简体中文你好"},
    {"ChineseTraditional", "繁體中文歡迎"},
    {"Japanese", "こんにちはカタカナ"},
    {"Devanagari", "नमस्ते दुनिया"},
};

class TextTest : public RenderTest {
protected:
    // The label is returned so that a test can still change colour, font or alignment before it
    // renders the frame.
    Text* Label(const std::string& text, float x, float y, float w, float hgt, int size = 40) {
        auto* label = Box("label", root, x, y, w, hgt)->AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        return label;
    }
    // Pixels of the rendered frame in a canvas rect that satisfy `test`, probed every 2 units (1 pixel).
    template <class F>
    int Count(Rect r, F test) {
        int n = 0;
        // Starting one unit in puts each probe mid-pixel; a 600 by 80 rect gives 300 * 40 = 12000
        // probes.
        for (float y = r.y + 1; y < r.y + r.height; y += 2)
            for (float x = r.x + 1; x < r.x + r.width; x += 2) n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }
    TextLayoutInput Input(const std::string& text, Vector2 size, TextAnchor anchor = TextAnchor::UpperLeft) {
        TextLayoutInput in;
        in.text = text;
        in.font = "font/font_common";
        in.fontSize = 30;
        in.alignment = anchor;
        in.rectSize = size;
        return in;
    }
    FontLibrary& fonts() { return display->renderer().fonts(); }
};

// The parameter interface is mixed in because TextTest already brings the test base class, which
// TestWithParam would add a second time.
class ScriptTest : public TextTest, public ::testing::WithParamInterface<Sample> {};

TEST_P(ScriptTest, RendersInkInsideTheLabel) {
    Label(GetParam().text, 60, 600, 600, 80);
    display->Render();
    int ink = Count({60, 600, 600, 80}, [](Color c) { return c.r + c.g + c.b > 0.5f; });
    EXPECT_GT(ink, 150) << GetParam().script;
    // An empty strip 200 units above the label must stay dark. The threshold is lower than for
    // ink, so even faint stray pixels count.
    EXPECT_EQ(Count({60, 400, 600, 80}, [](Color c) { return c.r + c.g + c.b > 0.1f; }), 0);
}

TEST_P(ScriptTest, EveryCharacterIsSetInAFaceThatHasIt) {
    // The rect is far wider than the samples need, so no wrapping disturbs the comparison of the
    // joined pieces with the source text.
    TextLayout layout = LayoutText(fonts(), Input(GetParam().text, {2000, 100}));
    ASSERT_FALSE(layout.pieces.empty());
    std::string setText;
    for (const TextPiece& piece : layout.pieces) {
        setText += piece.text;
        for (size_t pos = 0; pos < piece.text.size();) {
            // Next moves pos past the character it decodes, which is the only thing that advances
            // this loop.
            char32_t cp = utf8::Next(piece.text, pos);
            if (cp == ' ') continue;
            EXPECT_TRUE(fonts().HasGlyph(piece.face, cp)) << GetParam().script << " U+" << std::hex << uint32_t(cp);
        }
    }
    EXPECT_EQ(setText, GetParam().text);  // nothing dropped
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.script); });

TEST_F(TextTest, DevanagariIsShapedIntoConjuncts) {
    const std::string word = "क्षत्रिय";
    // One font name maps to several faces, so the face is found by a letter of the word instead of
    // being taken by index.
    int face = fonts().FaceWithGlyph(fonts().FacesOf("font/font_common"), U'क');
    ASSERT_GE(face, 0);
    TTF_Font* font = fonts().Open(face, 40, TTF_STYLE_NORMAL);
    ASSERT_NE(font, nullptr);
    int unshaped = 0, shaped = 0, h = 0;
    // Zyyy is the script code for common text, which keeps Devanagari rules out of the first
    // measurement. PrepareShaping then has to replace it on the same font before the second one.
    TTF_SetFontScriptName(font, "Zyyy");
    TTF_SizeUTF8(font, word.c_str(), &unshaped, &h);
    FontLibrary::PrepareShaping(font, word);
    TTF_SizeUTF8(font, word.c_str(), &shaped, &h);
    EXPECT_LT(shaped, unshaped);  // the half forms and the conjunct take less room than the bare letters
}

// Green multiplied by the red label colour would be black, so green pixels prove that the tag
// replaces the colour instead of being tinted by it.
TEST_F(TextTest, LabelColourTintsAndColourTagsReplaceIt) {
    Text* label = Label("<color=#00FF00>MMMM</color>MMMM", 60, 600, 600, 80, 60);
    label->color = {1, 0, 0, 1};
    label->alignment = TextAnchor::MiddleLeft;
    display->Render();
    auto green = [](Color c) { return c.g > 0.5f && c.r < 0.3f; };
    auto red = [](Color c) { return c.r > 0.5f && c.g < 0.3f; };
    float half = 60 + 170;  // the four tagged letters end well before this at size 60
    EXPECT_GT(Count({60, 600, half - 60, 80}, green), 40);
    EXPECT_EQ(Count({60, 600, half - 60, 80}, red), 0);
    // Counting starts 20 units past the split, at 250, which leaves a gap between the two probed
    // areas.
    EXPECT_GT(Count({half + 20, 600, 300, 80}, red), 40);
}

TEST_F(TextTest, OutlineDrawsUnderTheText) {
    Text* label = Label("OUTLINE", 60, 600, 600, 80, 50);
    auto* outline = label->gameObject()->AddComponent<Outline>();
    outline->effectColor = {1, 0, 0, 1};
    outline->effectDistance = {3, -3};
    display->Render();
    EXPECT_GT(Count({60, 600, 600, 80}, [](Color c) { return c.r > 0.8f && c.g < 0.2f; }), 20);
    // White must survive as well: an outline drawn over the letters would leave red only.
    EXPECT_GT(Count({60, 600, 600, 80}, [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }), 20);
}

TEST_F(TextTest, WrapsAtSpacesAndBetweenIdeographsWithinTheWidth) {
    for (const char* text : {"one two three four five six seven", "中文中文中文中文中文中文中文中文"}) {
        TextLayout layout = LayoutText(fonts(), Input(text, {160, 400}));
        std::set<float> tops;
        for (const TextPiece& p : layout.pieces) {
            // Pieces on one line share a top here, so the number of distinct tops is the number of
            // lines.
            tops.insert(p.rect.y);
            EXPECT_LE(p.rect.x + p.rect.width, 160.5f) << text << ": " << p.text;
        }
        EXPECT_GE(tops.size(), 3u) << text;
    }
    // The same text and width as above, so the single line can only come from the switch.
    TextLayoutInput noWrap = Input("one two three four five six seven", {160, 400});
    noWrap.wrap = false;
    std::set<float> tops;
    for (const TextPiece& p : LayoutText(fonts(), noWrap).pieces) tops.insert(p.rect.y);
    EXPECT_EQ(tops.size(), 1u);
}

TEST_F(TextTest, AlignsLinesInTheRect) {
    auto bounds = [&](TextAnchor anchor) {
        TextLayout layout = LayoutText(fonts(), Input("ab\ncdef", {300, 200}, anchor));
        // The bounds start inverted, so the first piece replaces all four sides. A layout without
        // pieces keeps the huge values and fails the checks below.
        Rect b{1e9f, 1e9f, 0, 0};
        float right = -1e9f, bottom = -1e9f;
        for (const TextPiece& p : layout.pieces) {
            b.x = std::min(b.x, p.rect.x);
            b.y = std::min(b.y, p.rect.y);
            right = std::max(right, p.rect.x + p.rect.width);
            bottom = std::max(bottom, p.rect.y + p.rect.height);
        }
        return Rect{b.x, b.y, right - b.x, bottom - b.y};
    };
    Rect upperLeft = bounds(TextAnchor::UpperLeft), lowerRight = bounds(TextAnchor::LowerRight);
    Rect middle = bounds(TextAnchor::MiddleCenter);
    // Horizontal edges must match almost exactly, while vertical ones get 2 to 8 units of slack.
    // For the centred case the targets are 300 / 2 = 150 and 200 / 2 = 100.
    EXPECT_NEAR(upperLeft.x, 0, 0.01);
    EXPECT_NEAR(upperLeft.y, 0, 2);
    EXPECT_NEAR(lowerRight.x + lowerRight.width, 300, 0.01);
    EXPECT_NEAR(lowerRight.y + lowerRight.height, 200, 8);
    EXPECT_NEAR(middle.x + middle.width / 2, 150, 0.5);
    EXPECT_NEAR(middle.y + middle.height / 2, 100, 6);
}

TEST_F(TextTest, LineSpacingScalesTheDistanceBetweenLines) {
    auto secondTop = [&](float spacing) {
        TextLayoutInput in = Input("a\nb", {300, 300});
        in.lineSpacing = spacing;
        TextLayout layout = LayoutText(fonts(), in);
        // EXPECT is used because ASSERT returns without a value, which a lambda returning a float
        // cannot do.
        EXPECT_EQ(layout.pieces.size(), 2u);
        return layout.pieces.back().rect.y - layout.pieces.front().rect.y;
    };
    // Doubling the spacing must double the whole step from line to line, so no fixed part may be
    // added to it.
    EXPECT_NEAR(secondTop(2), 2 * secondTop(1), 0.01);
}

TEST_F(TextTest, RichTextSizeAndBoldChangeThePieces) {
    TextLayout layout = LayoutText(fonts(), Input("a<size=60>b</size><b>c</b>", {500, 100}));
    // Each change of size or style starts a new piece. The tag's 60 is an absolute size that
    // replaces the base size of 30, and the closing tag ends its effect.
    ASSERT_EQ(layout.pieces.size(), 3u);
    EXPECT_EQ(layout.pieces[0].pixelSize, 30);
    EXPECT_EQ(layout.pieces[1].pixelSize, 60);
    EXPECT_EQ(layout.pieces[2].style, TTF_STYLE_BOLD);
    // One baseline: the bigger letter reaches higher.
    EXPECT_LT(layout.pieces[1].rect.y, layout.pieces[0].rect.y);
}

// An asset folder holding only a fonts.json with the given text.
class FontTableTest : public TextTest {
protected:
    void UseTable(const std::string& json) {
        std::filesystem::create_directories(dir_);
        // The temporary stream is closed at the end of this statement, so the table is completely
        // on disk before the root changes.
        std::ofstream(dir_ / "fonts.json") << json;
        Resources::SetRoot(dir_);
    }
    ~FontTableTest() override { std::filesystem::remove_all(dir_); }
    int Ink() { return Count({60, 600, 600, 80}, [](Color c) { return c.r + c.g + c.b > 0.5f; }); }
    // The process id keeps test processes running at the same time out of each other's folder;
    // tests within one process reuse the path in turn.
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("trio_fonts_" + std::to_string(::getpid()));
};

TEST_F(FontTableTest, FontFileThatDoesNotOpenIsSkipped) {
    // The first path does not exist, so the ink must come from the second, and the log must name
    // the one that was skipped. The DejaVu file has to be installed at this path.
    UseTable(R"({"font/a": ["/no/such/font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]})");
    Label("Still visible", 60, 600, 600, 80)->font = "font/a";
    display->Render();
    EXPECT_GT(Ink(), 150);
    EXPECT_TRUE(h.Logged("/no/such/font.ttf"));
}

TEST_F(FontTableTest, UnknownFontNameUsesTheFirstUsableFont) {
    // The broken entry comes first on purpose: the fallback must pass over it and reach font/b.
    UseTable(R"({"font/broken": ["/no/such/font.ttf"], "font/b": ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]})");
    Label("Fallback", 60, 600, 600, 80)->font = "font/not_in_table";
    display->Render();
    EXPECT_GT(Ink(), 100);
}

TEST_F(FontTableTest, MalformedTableDrawsNoTextAndSaysWhy) {
    // The array is never closed, so parsing fails. Zero ink then shows that no font from outside
    // the table steps in.
    UseTable("{\"font/a\": [");
    Label("Nothing", 60, 600, 600, 80);
    display->Render();
    EXPECT_EQ(Ink(), 0);
    EXPECT_TRUE(h.Logged("fonts.json"));
}

}  // namespace
}  // namespace engine::render_test
