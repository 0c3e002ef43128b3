/*
 * Checks that G3LevelText::Parse turns bracketed text into one pair per board cell, given the cell
 * count and the number of colours. One test expects equal pairs from two spacings of a text; the
 * other expects broken texts to give a reason and no pairs.
 */
#include <gtest/gtest.h>

#include "games/line_connect/model/G3LevelText.h"

namespace {

using Pairs = std::vector<G3LevelText::Pair>;

TEST(G3LevelText, ReadsPairsInCellOrderWithBlanks) {
    const Pairs example = {{1, 0}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 0}};
    // The second text differs only by spaces, a tab and a newline between tokens.
    for (const char* text : {"[[1,0],[1,1],[1,0],[2,0],[2,1],[2,0]]",
                             " [ [ 1 , 0 ] , [1,1],[ 1,0 ] ,\n[2,0],\t[2,1],[2,0] ] "}) {
        SCOPED_TRACE(text);
        Pairs pairs;
        std::string error;
        ASSERT_TRUE(G3LevelText::Parse(text, 6, 2, pairs, error)) << error;
        EXPECT_EQ(pairs, example);
    }
}

TEST(G3LevelText, MalformedTextsAreRejectedWithAReason) {
    struct Case {
        const char* text;
        // A fragment that may stand anywhere in the error message.
        const char* reason;
    } cases[] = {
        {"", "expected '['"},
        {"[[1,0],[1,1],[1,0]", "expected ','"},
        {"[[1,0],[1],[1,0]]", "expected ','"},
        {"[[1,0],[a,1],[1,0]]", "decimal number"},
        {"[[1,0],[-1,1],[1,0]]", "decimal number"},
        {"[[1,0],[1 2,1],[1,0]]", "expected ','"},
        {"[[1,0,3],[1,1],[1,0]]", "expected ']'"},
        {"[[1,0],[1,1],[1,0]]x", "after the closing bracket"},
        {"[[1,0],[1,99999999999],[1,0]]", "out of range"},
        {"[[3,0],[1,1],[1,0]]", "colour 3 outside 1..2"},
        {"[[0,0],[1,1],[1,0]]", "colour 0 outside"},
        {"[[1,0],[1,1]]", "2 pairs for 3 cells"},
        {"[[1,0],[1,1],[1,0],[1,0]]", "4 pairs for 3 cells"},
        {"[]", "expected '['"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a leftover pair, so the emptiness check below proves that a failed parse
        // clears its output.
        Pairs pairs = {{9, 9}};
        std::string error;
        EXPECT_FALSE(G3LevelText::Parse(c.text, 3, 2, pairs, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(pairs.empty());
    }
}

}  // namespace
