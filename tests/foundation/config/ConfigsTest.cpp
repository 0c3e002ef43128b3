/*
 * Checks how JSON tables become rows and then maps keyed by the ID as text. GetJsonArray parses a
 * text into a vector and reports errors, while the Load methods read the asset tables and fill the
 * static maps in Configs. Those maps outlive a test, so the tests here load what they read before
 * looking at it. TempAssets lets a test replace or remove single tables while the rest stay
 * loadable. The last test checks the real tables for the rules that link their rows.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/foundation/FoundationTest.h"
#include "foundation/config/Configs.h"

namespace {

class ConfigsTest : public ::testing::Test {
protected:
    engine::testing::Harness harness;
};

TEST_F(ConfigsTest, ALaterDuplicateIdReplacesTheRowInItsFirstPlace) {
    // The parser keeps duplicates, giving three rows; only the load into the map merges them. ID 1
    // then holds Number -1 and Percent 9 from its last row, still in front of ID 2.
    std::vector<TLife> rows;
    std::string error;
    ASSERT_TRUE(Configs::GetJsonArray(
        R"([{"ID":1,"Number":2,"Percent":5},{"ID":2,"Number":3},{"ID":1,"Number":-1,"Percent":9,"Extra":"x"}])", rows,
        error));
    EXPECT_EQ(rows.size(), 3u);  // the unknown key is ignored
    TempAssets assets;
    assets.Write("Life", R"([{"ID":1,"Number":2,"Percent":5},{"ID":2,"Number":3},{"ID":1,"Number":-1,"Percent":9}])");
    ASSERT_TRUE(Configs::LoadLifes());
    ASSERT_EQ(Configs::TLifes.size(), 2u);
    auto first = Configs::TLifes.begin();
    EXPECT_EQ(first->first, "1");
    EXPECT_EQ(first->second.Number, -1);
    EXPECT_EQ(first->second.Percent, 9);
    EXPECT_EQ(Configs::TLifes.Find("2")->Percent, 0);  // a missing key keeps 0
}

// Covers a root that is no array, elements that are no objects, a text where a number belongs,
// cut-off and empty input, and 2147483648, one more than a 32-bit int holds. The last two have
// text after the closing bracket; the first of them would be valid JSON if the input were wrapped
// as a member of an object, so it must be refused as well.
TEST_F(ConfigsTest, MalformedTextsAreErrors) {
    struct Case {
        const char* text;
    } cases[] = {{"{}"},
                 {"[1,2]"},
                 {R"([{"ID":"one"}])"},
                 {"[{"},
                 {""},
                 {R"([{"ID":2147483648}])"},
                 {R"([{"ID":1}], "Array": [{"ID":2}])"},
                 {R"([{"ID":1}] [{"ID":2}])"}};
    for (const Case& c : cases) {
        std::vector<TPlayer> rows;
        std::string error;
        EXPECT_FALSE(Configs::GetJsonArray(c.text, rows, error)) << c.text;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ConfigsTest, ALeadingByteOrderMarkIsSkipped) {
    std::vector<TPlayer> rows;
    std::string error;
    // The three bytes before the bracket are the UTF-8 byte order mark. Exp is the largest 32-bit
    // int, the last value that must still be accepted.
    ASSERT_TRUE(Configs::GetJsonArray("\xEF\xBB\xBF[{\"ID\": 7, \"Exp\": 2147483647}]", rows, error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, 7);
    EXPECT_EQ(rows[0].Exp, 2147483647);
}

TEST_F(ConfigsTest, AnEmptyArrayLeavesTheMapEmpty) {
    TempAssets assets;
    assets.Write("Activity", "[]");
    EXPECT_TRUE(Configs::LoadConfig());
    EXPECT_TRUE(Configs::TActivitys.empty());
}

TEST_F(ConfigsTest, AMissingTableEndsTheLoadThere) {
    // Fills all the tables first. Without this, an empty Task map would not show that it was
    // cleared, and Activity would have nothing to keep.
    ASSERT_TRUE(Configs::LoadConfig());
    TempAssets assets;
    assets.Remove("Task");
    assets.Write("Player", R"([{"ID":1,"Exp":10}])");
    EXPECT_FALSE(Configs::LoadConfig());
    EXPECT_EQ(Configs::TPlayers.size(), 1u);   // loaded before the missing table
    EXPECT_TRUE(Configs::TTasks.empty());      // cleared, then not refilled
    EXPECT_FALSE(Configs::TActivitys.empty()); // after it: keeps what it held
    EXPECT_TRUE(harness.Logged("Config/Task"));
}

// The second load must replace rows, not merge them: IDs 1 and 2 go and only 3 remains.
TEST_F(ConfigsTest, ALaterLoadSeesOnlyTheNewRows) {
    TempAssets assets;
    assets.Write("Life2", R"([{"ID":1,"Number":2,"Percent":1},{"ID":2,"Number":4,"Percent":1}])");
    ASSERT_TRUE(Configs::LoadConfig());
    assets.Write("Life2", R"([{"ID":3,"Number":8,"Percent":1}])");
    ASSERT_TRUE(Configs::LoadConfig());
    ASSERT_EQ(Configs::TLifes2.size(), 1u);
    EXPECT_EQ(Configs::TLifes2.Find("3")->Number, 8);
}

TEST_F(ConfigsTest, ShippedTablesAreConsistent) {
    ASSERT_TRUE(Configs::LoadConfig());
    for (int lv = 1; lv <= 120; ++lv) {
        const TPlayer* row = Configs::TPlayers.Find(std::to_string(lv));
        ASSERT_NE(row, nullptr) << lv;
        EXPECT_GT(row->Exp, 0);
    }
    // Both tables share one type, which this braced list of pointers needs in order to compile.
    for (const auto* table : {&Configs::TLifes, &Configs::TLifes2}) {
        int total = 0;
        bool nonZero = false;
        for (const auto& [id, row] : *table) {
            EXPECT_GE(row.Percent, 0);
            total += row.Percent;
            nonZero |= row.Number != 0 && row.Percent > 0;
        }
        // The percentages need not add up to 100, but their sum must be positive and at least one
        // row with a weight must have a non-zero Number.
        EXPECT_GT(total, 0);
        EXPECT_TRUE(nonZero);
    }
    // Clearing the lowest set bit leaves 0 for a power of two: 8 & 7 is 0, but 6 & 5 is 4. Zero
    // passes this check as well.
    for (const auto& [id, row] : Configs::TLifes2) EXPECT_EQ(row.Number & (row.Number - 1), 0) << "power of two";
    for (const auto& [id, row] : Configs::TLifes) EXPECT_GE(row.Number, -2) << "life tiles have colours from -2 up";

    std::set<int> types;
    for (const auto& [id, row] : Configs::TAchives) {
        types.insert(row.Type);
        std::set<int> seen;
        int steps = 0;
        // Walks the Next links from each row until Next is 0. The set of visited IDs ends the walk
        // at a loop, which would otherwise run forever. Each step must keep the Type and raise the
        // Value.
        for (const TAchive* r = &row; r->Next != 0; ++steps) {
            ASSERT_TRUE(seen.insert(r->ID).second) << "chain loops at " << r->ID;
            const TAchive* next = Configs::TAchives.Find(std::to_string(r->Next));
            ASSERT_NE(next, nullptr) << "Next of " << r->ID;
            EXPECT_EQ(next->Type, r->Type);
            EXPECT_GT(next->Value, r->Value);
            r = next;
        }
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6}));
    for (int id = 100101; id <= 100105; ++id) EXPECT_NE(Configs::TTasks.Find(std::to_string(id)), nullptr) << id;
    for (int day = 1; day <= 7; ++day) EXPECT_NE(Configs::TActivitys.Find(std::to_string(day)), nullptr) << day;
    EXPECT_NE(Configs::TSounds.Find("sound_eff_popup"), nullptr);
    EXPECT_GT(Configs::TLanguages.size(), 1u);  // text ids are keys too
}

}  // namespace
