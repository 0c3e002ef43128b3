/*
 * Checks that ParseRichText turns marked-up text into runs of text, colour, size and bold flag, by
 * comparing whole run lists for a table of inputs.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Color kBase = Color::white();
constexpr Color kRed = {1, 0, 0, 1};

struct Case {
    const char* text;
    std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextTest, SplitsIntoRuns) {
    // The base colour and size 20 are the style outside tags; a run inside a tag differs from them
    // just in what that tag sets.
    EXPECT_EQ(ParseRichText(GetParam().text, kBase, 20), GetParam().runs);
}

// Empty text gives no runs, and literal leftovers join their neighbours in one run. With eight hex
// digits the last two are alpha: 80 is 128, so 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        Case{"", {}},
        Case{"plain", {{"plain", kBase, 20, false}}},
        Case{"a<color=#FF0000>red</color>b",
             {{"a", kBase, 20, false}, {"red", kRed, 20, false}, {"b", kBase, 20, false}}},
        Case{"<color=#FF000080>x</color>", {{"x", {1, 0, 0, 128 / 255.f}, 20, false}}},
        Case{"<b>bold <size=40>big</size></b>",
             {{"bold ", kBase, 20, true}, {"big", kBase, 40, true}}},
        Case{"<color=\"#ff0000\"><b>x</b></color>", {{"x", kRed, 20, true}}},
        // Tags without a partner, unknown tags and bad values stay literal.
        Case{"<b>open", {{"<b>open", kBase, 20, false}}},
        Case{"stray</color>", {{"stray</color>", kBase, 20, false}}},
        Case{"<i>x</i>", {{"<i>x</i>", kBase, 20, false}}},
        Case{"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase, 20, false}}},
        Case{"<size=0>x</size>", {{"<size=0>x</size>", kBase, 20, false}}},
        // Crossed tags: the inner pair still matches, the outer open tag is text.
        Case{"<b><color=#FF0000>x</b></color>", {{"<b>", kBase, 20, false}, {"x</b>", kRed, 20, false}}},
        Case{"1 < 2 > 0", {{"1 < 2 > 0", kBase, 20, false}}}));

}  // namespace
}  // namespace engine
