/*
 * Checks how the board model starts and tears down a level, cuts lines, decides a win and stores
 * progress. Tests start a level by id, draw with short pointer scripts through Play, and read the
 * board back as text from Lines and Cell or as the call names that the view recorded. The saved
 * game id, scores and records live outside the model, in GM and PlayerPrefs, so a case that
 * depends on them sets them first.
 */
#include "LineConnectTest.h"

#include "engine/data/store.h"

namespace {

using Type = G3NodeType;

class BoardModelTest : public LineConnectTest {};

TEST_F(BoardModelTest, StartLoadsTheExampleLevel) {
    ASSERT_TRUE(model->StartNewGame(30002));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"reload", "stop"}));
    EXPECT_EQ(model->Map_row(), 2);
    EXPECT_EQ(model->Map_col(), 3);
    EXPECT_FLOAT_EQ(model->Cell_width(), 565.f / 3);
    EXPECT_FLOAT_EQ(model->Cell_height(), 565.f / 2);
    // Each pair is a cell's colour in the solution and whether it is an end point (0) or lies
    // between two (1). Cells of the second kind start empty on the board, as the next check shows.
    EXPECT_EQ(model->Node_config(), (std::vector<std::array<int, 2>>{{1, 0}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 0}}));
    std::string cells;
    for (int i = 0; i < 6; ++i) cells += Cell(i) + " ";
    EXPECT_EQ(cells, "T1 . T1 T2 . T2 ");
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(model->GetNode(i)->IsUnlinked());
    // End points are the only cells the route search may not cross.
    EXPECT_FALSE(model->Grid()->isWalk(0, 0));
    EXPECT_TRUE(model->Grid()->isWalk(0, 1));
    EXPECT_FALSE(model->Grid()->isWalk(1, 2));
    EXPECT_EQ(model->Mask_isInGuide(), -1);
    EXPECT_TRUE(model->L_guides().empty());
    // Starting also saves the run: the saved game id becomes 3 and the score of game 3 holds the
    // level id.
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 3);
    EXPECT_EQ(GM::GetInstance().GetScore(3), 30002);
    EXPECT_EQ(model->CheckPoint(), 30002);
    EXPECT_FALSE(model->CheckIsVictory());
    EXPECT_EQ(model->GetNode(2, 0), nullptr);
    EXPECT_EQ(model->GetNode(0, -1), nullptr);
    EXPECT_EQ(model->GetNode(6), nullptr);
}

// A level that cannot start clears a saved game-3 level, so the next app start does not retry it,
// and leaves the running board and another game's saved run alone.
TEST_F(BoardModelTest, ALevelThatCannotStartSavesNothing) {
    struct Case {
        int level;
        int savedGame;
        const char* logged;
    } cases[] = {
        {99999, 3, "99999 not started: no such level"},
        {30102, 3, "30102 not started: 5 pairs for 6 cells"},
        {30103, 3, "30103 not started: board size 0x3"},
        {99999, 1, "99999 not started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A good level runs first, so the failed start has a board, a score and a checkpoint that
        // it must leave as they were. The saved game id is set afterwards because a successful
        // start writes 3 into it.
        ASSERT_TRUE(model->StartNewGame(30002));
        GM::GetInstance().SetSavedGameID(c.savedGame);
        view->calls.clear();
        EXPECT_FALSE(model->StartNewGame(c.level));
        EXPECT_TRUE(harness.Logged(c.logged));
        EXPECT_EQ(GM::GetInstance().GetSavedGameID(), c.savedGame == 3 ? 0 : c.savedGame);
        EXPECT_EQ(GM::GetInstance().GetScore(3), 30002);
        EXPECT_TRUE(view->calls.empty());
        EXPECT_EQ(model->CheckPoint(), 30002);
        EXPECT_EQ(Cell(0), "T1");
    }
}

TEST_F(BoardModelTest, AStartTearsDownABoardLeftStanding) {
    ASSERT_TRUE(model->StartNewGame(30002));
    Play("p0 d1");
    ASSERT_TRUE(model->StartNewGame(30003));
    // The second start tore down the first board by itself; after this explicit teardown the third
    // start sends no further `destroy`.
    model->DestroyMap();
    ASSERT_TRUE(model->StartNewGame(30002));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"reload", "stop", "destroy", "reload", "stop", "destroy", "reload",
                                                     "stop"}));
    EXPECT_EQ(Lines(), "");
}

TEST_F(BoardModelTest, CutAndEraseLines) {
    ASSERT_TRUE(model->StartNewGame(30003));
    Play("p0 d12");
    ASSERT_EQ(Lines(), "1:0-4-8-12");
    removed.clear();
    // Cutting keeps the given node and drops what follows it, so nothing is lost after the tail
    // 12.
    model->CleanRestColor(*model->GetNode(12));
    EXPECT_EQ(Lines(), "1:0-4-8-12");
    EXPECT_TRUE(removed.empty());
    model->CleanRestColor(*model->GetNode(0));
    EXPECT_EQ(Lines(), "");
    // 12 is reported too, although it stays on the board as an end point: it is unlinked, not
    // emptied.
    EXPECT_EQ(removed, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(Cell(4) + Cell(8) + Cell(12), "..T1");
    EXPECT_TRUE(model->GetNode(12)->IsUnlinked());

    Play("p0 d12 p7 d11");
    removed.clear();
    model->CleanAllColor();
    EXPECT_EQ(Lines(), "");
    // 16 is the cell count of the whole board; the two lines covered just six cells.
    EXPECT_EQ(removed.size(), 16u);
    EXPECT_EQ(Cell(7) + Cell(11), "T3.");
}

TEST_F(BoardModelTest, VictoryWhenEveryCellLiesOnAClosedLine) {
    ASSERT_TRUE(model->StartNewGame(30003));
    Play("p0 d12 p1 d5 d9 d13 d14 d10 d6 d2 d3 p7 d11");
    EXPECT_FALSE(model->CheckIsVictory());  // 11 ends beside its partner without a link
    EXPECT_EQ(view->Count("victory"), 0);
    // Play keeps the reference cell between calls, so this drag carries on with colour 3 without a
    // new press.
    Play("d15");
    EXPECT_EQ(view->Count("victory"), 1);
    EXPECT_TRUE(harness.Logged("Congratulations on your victory"));
    EXPECT_TRUE(model->CheckIsVictory());
    // A won board takes no more input and never wins twice.
    EXPECT_EQ(Play("p0 d4 r4 p7"), -1);
    model->GetPrompted();
    EXPECT_EQ(Lines(), "1:0-4-8-12 2:1-5-9-13-14-10-6-2-3 3:7-11-15");
    EXPECT_EQ(view->Count("victory"), 1);
}

// States a faulty drawing could leave: each fills every cell and joins every end point, yet some
// cell does not lie on a closed line of its colour.
TEST_F(BoardModelTest, WinTestRejectsCellsOffTheClosedLines) {
    struct Case {
        const char* name;
        std::vector<int> chain;  // colour 2's links from end point 1 to end point 3
        int intruder;            // a cell of the chain given colour 1, or -1
        bool won;
    } cases[] = {
        {"the solution", {1, 5, 9, 13, 14, 10, 6, 2, 3}, -1, true},
        {"segments left beside a short line", {1, 2, 3}, -1, false},
        {"a segment of another colour inside the line", {1, 5, 9, 13, 14, 10, 6, 2, 3}, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(model->StartNewGame(30003));
        Play("p0 d12 p7 d11 d15");
        // Written straight into the cells, past the drawing rules. Colours 1 and 3 are already
        // closed, so colour 2 decides the result.
        for (int i : {5, 9, 13, 14, 10, 6, 2}) model->SetNode(i, 2, Type::SEGMENT);
        if (c.intruder != -1) model->SetNode(c.intruder, 1, Type::SEGMENT);
        // Links go both ways, `next` forward and `per` back. With the chain 1, 2, 3 the line
        // closes, yet 5, 9, 13, 14, 10 and 6 have colour 2 without lying on it.
        for (size_t k = 1; k < c.chain.size(); ++k) {
            model->GetNode(c.chain[k - 1])->next = c.chain[k];
            model->GetNode(c.chain[k])->per = c.chain[k - 1];
        }
        view->calls.clear();
        EXPECT_EQ(model->CheckIsVictory(), c.won);
        EXPECT_EQ(view->Count("victory"), c.won ? 1 : 0);
    }
}

TEST_F(BoardModelTest, WinStoresProgressAndUnlocksTheNextCategory) {
    // In a category record -1 means locked and 0 means unlocked with no level won. Winning 30003
    // turns 302 from -1 to 0 but leaves a 30101 there alone. Winning 30002 with a best of 30101
    // keeps that best, while category 301 still records 30002.
    struct Case {
        const char* name;
        int level;
        int bestBefore, record302Before;
        int best, record301, record302;
    } cases[] = {
        {"next level in another category unlocks it", 30003, 0, -1, 30003, 30003, 0},
        {"an unlocked category keeps its record", 30003, 0, 30101, 30003, 30003, 30101},
        {"next level in the same category unlocks nothing", 30001, 0, -1, 30001, 30001, -1},
        {"a lower level keeps the best", 30002, 30101, -1, 30101, 30002, -1},
        {"a Next that names no level ends the chain", 30101, 0, -1, 30101, -1, 30101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share the stored preferences. Without this the 301 record of one case would show
        // up in a later one, such as the last, which expects -1.
        engine::PlayerPrefs::DeleteAll();
        GM& gm = GM::GetInstance();
        gm.SaveScoreRecord(3, c.bestBefore);
        gm.SaveG003ScoreRecord(302, c.record302Before);
        ASSERT_TRUE(model->StartNewGame(c.level));
        model->SaveScore();
        EXPECT_EQ(model->TopCheckPoint(), c.level);
        EXPECT_EQ(gm.GetScoreRecord(3), c.best);
        EXPECT_EQ(gm.GetG003ScoreRecord(301), c.record301);
        EXPECT_EQ(gm.GetG003ScoreRecord(302), c.record302);
        EXPECT_EQ(gm.GetG003ScoreRecord(303), -1);
    }
    EXPECT_TRUE(harness.Logged("game 3 level 30101 names no next level 39999"));
}

}  // namespace
