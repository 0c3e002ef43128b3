/*
 * Pins down how pointer input turns into lines on the 4 x 4 level 30003. Play feeds presses, drags
 * and releases to the model and returns the reference cell that the next drag starts from, or -1
 * for none. Lines, the added and removed cells and the refresh count then show what changed. Other
 * tests ask the model directly for pointer positions, routes and neighbours.
 */
#include "LineConnectTest.h"

namespace {

using Type = G3NodeType;

// The 4 x 4 board, end points marked:   1a 2a .  2b
//                                        .  .  .  3a
//                                        .  .  .  .
//                                        1b .  .  3b
class DrawingRulesTest : public LineConnectTest {
protected:
    // The base SetUp has to come first because `model` is used right after it. A failed assertion
    // here is fatal, and the test body is then skipped.
    void SetUp() override {
        LineConnectTest::SetUp();
        ASSERT_TRUE(model->StartNewGame(30003));
    }
};

TEST_F(DrawingRulesTest, PointerScripts) {
    // In a script p, d and r are press, drag and release with a cell number, or - for off the
    // board. In `p7 d6 d5 d9 p0 d4 d5` colour 3 runs 7-6-5-9 until colour 1 enters 5, which leaves
    // it 7-6 and empties 9.
    struct Case {
        const char* name;
        const char* script;
        const char* lines;
        int ref;
    } cases[] = {
        {"a drag through empty cells links the partner", "p0 d12", "1:0-4-8-12", 0},
        {"a press on an empty cell picks nothing", "p5 d6 d10", "", -1},
        {"a press off the board picks nothing", "p- d4", "", -1},
        {"a drag off the board changes nothing", "p0 d4 d-", "1:0-4", 0},
        {"a press on a segment cuts after it", "p0 d12 p4", "1:0-4", 4},
        {"a press on an end point erases its colour", "p0 d12 p12", "", 12},
        {"a press on a segment of a drawn line keeps the line to it", "p1 d5 d9 d13 p9 d10", "2:1-5-9-10", 9},
        {"dragging back shortens and hands back the new reference", "p0 d8 d4", "1:0-4", 4},
        {"dragging onto the own head leaves the head", "p0 d8 d0", "1:0-4", 0},
        {"a drag onto another colour's end point stops before it", "p7 d1", "3:7-6-2", 7},
        {"taking over another colour cuts that line at the crossing", "p7 d6 d5 d9 p0 d4 d5", "1:0-4-5 3:7-6", 0},
        {"a release beside the partner at the open end links it", "p7 d11 r11", "3:7-11-15", -1},
        {"a release off the board does nothing", "p7 d11 r-", "3:7-11", -1},
        // Linking from the middle would orphan 9 and 13.
        {"a release on a middle segment links nothing", "p0 d8 d9 d13 r8", "1:0-4-8-9-13", -1},
        {"then the open end links", "p0 d8 d9 d13 r8 r13", "1:0-4-8-9-13-12", -1},
        {"a release on a closed line links nothing", "p0 d12 r8", "1:0-4-8-12", -1},
        {"a drag from a closed line changes nothing", "p0 d12 d13", "1:0-4-8-12", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(model->StartNewGame(30003));
        // Play carries the reference over from its last call, so a row would otherwise begin with
        // the one of the row before.
        ref = -1;
        EXPECT_EQ(Play(c.script), c.ref);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(DrawingRulesTest, EventsFollowTheCells) {
    Play("p7 d6 d5 d9");
    EXPECT_EQ(added, (std::vector<int>{6, 5, 9}));
    EXPECT_EQ(refreshes, 3);
    added.clear();
    removed.clear();
    Play("p0 d4 d5");
    // The crossing cell changes colour without an add; the cut cell 9 is removed.
    EXPECT_EQ(added, (std::vector<int>{4}));
    // The press on 0 reports both end points of colour 1, though nothing of it was drawn yet; 9
    // follows from the cut.
    EXPECT_EQ(removed, (std::vector<int>{0, 12, 9}));
    EXPECT_EQ(Cell(5) + Cell(6) + Cell(9), "S1S3.");
    added.clear();
    Play("p4 d8 d12");
    EXPECT_EQ(added, (std::vector<int>{8, 12}));
}

TEST_F(DrawingRulesTest, StepsThatChangeNothingRaiseNoRefresh) {
    struct Case {
        const char* name;
        const char* setup;
        int ref;
        int touched;
    } cases[] = {
        {"the touched cell is the line's end", "p0 d4", 0, 4},
        {"the line is closed", "p0 d12", 0, 13},
        {"the reference cell is empty", "", 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(model->StartNewGame(30003));
        Play(c.setup);
        const std::string before = Lines();
        refreshes = 0;
        // -1 means that no new reference is handed back, and a drag that extends a line can return
        // it too. The refresh count and the lines are what prove that nothing moved.
        EXPECT_EQ(model->CheckDropPos(c.ref, At(c.touched)), -1);
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(Lines(), before);
    }
}

TEST_F(DrawingRulesTest, PointerToCellHasStrictBounds) {
    // Positions count from the board's centre with y upwards, and half of 565 is 282.5. Cells are
    // 141.25 wide, so x 0.1 falls in column 2 and y 0.1 in row 1: 1 * 4 + 2 = 6.
    struct Case {
        engine::Vector2 pos;
        int cell;
    } cases[] = {
        {{-282.4f, 282.4f}, 0},   {{282.4f, -282.4f}, 15}, {{0.1f, 0.1f}, 6},    {{-0.1f, -0.1f}, 9},
        {{-282.5f, 0}, -1},       {{282.5f, 0}, -1},       {{0, 282.5f}, -1},    {{0, -282.5f}, -1},
        {{-141.26f, 141.26f}, 0}, {{600, 600}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos.x) + "," + std::to_string(c.pos.y));
        auto [row, col] = model->GetMousePosRowCol(c.pos);
        EXPECT_EQ(row < 0 ? -1 : row * 4 + col, c.cell);
    }
}

TEST_F(DrawingRulesTest, RoutesAndNeighbours) {
    EXPECT_EQ(model->GetPathNode(0, 12), (std::vector<int>{0, 4, 8, 12}));
    EXPECT_EQ(model->GetPathNode(5, 5), (std::vector<int>{5}));
    // End points block routes; the two ends are opened only for the search.
    EXPECT_EQ(model->GetPathNode(0, 3).front(), 0);
    // 1 and 7 are end points, so the route goes round them: 0-4-5-6-2-3 is six cells.
    EXPECT_EQ(model->GetPathNode(0, 3).size(), 6u);
    EXPECT_FALSE(model->Grid()->isWalk(0, 0));
    EXPECT_TRUE(model->GetPathNode(0, 99).empty());
    EXPECT_EQ(model->GetAroundNode(0), (std::vector<int>{1, 4}));
    // Neighbours come in the order up, right, down, left, leaving out those off the board.
    EXPECT_EQ(model->GetAroundNode(5), (std::vector<int>{1, 6, 9, 4}));
    EXPECT_EQ(model->GetAroundNode(15), (std::vector<int>{11, 14}));
    EXPECT_TRUE(model->GetAroundNode(16).empty());
}

// A same-coloured segment off the line (left by a fault elsewhere) is taken over, not shortened to:
// walking back along the line would never meet it.
TEST_F(DrawingRulesTest, ShorteningNeverRunsPastTheHead) {
    Play("p0 d4");
    model->SetNode(5, 1, Type::SEGMENT);
    EXPECT_EQ(model->CheckDropPos(0, At(5)), -1);
    EXPECT_EQ(Lines(), "1:0-4-5");
    EXPECT_EQ(Cell(0), "T1");
}

}  // namespace
