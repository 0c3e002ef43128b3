// Opening a saved run: what resumes, what falls back to a new run, and how a run saved in the middle
// of a chain settles once the screen is listening.
#include "tests/games/number_merge/game1/Game1Fixture.h"

namespace {

// A full board without groups of three.
constexpr const char* kQuietBoard = "1,3,5,2,4,2,4,1,3,5,3,5,2,4,1,4,1,3,5,2,5,2,4,1,3";

// Each row stores a run and says whether it resumes. A resumed run keeps its board, its 70 points
// and its lives, with missing slots filled with 0 and parts after the fifth dropped. A refused one
// gives the fixed first board, five lives of 1 and no points; a single bad cell or life is enough
// to refuse the whole run.
TEST_F(Game1Test, SavedRunResumesOnlyWhenItIsGameOnesAndWellFormed) {
    struct Case {
        const char* name;
        int gameId;
        std::string board, life;
        bool resumed;
        const char* queue;
    } cases[] = {
        {"well formed", 1, kQuietBoard, "2,-1,3,1,4", true, "2,-1,3,1,4"},
        {"short life line", 1, kQuietBoard, "3,-2", true, "3,-2,0,0,0"},
        {"extra life parts ignored", 1, kQuietBoard, "1,2,3,4,5,6", true, "1,2,3,4,5"},
        {"another game's run", 2, kQuietBoard, "1,1,1,1,1", false, "1,1,1,1,1"},
        {"24 cells", 1, std::string(kQuietBoard).substr(2), "1,1,1,1,1", false, "1,1,1,1,1"},
        {"cell not a number", 1, "x" + std::string(kQuietBoard).substr(1), "1,1,1,1,1", false, "1,1,1,1,1"},
        {"negative cell", 1, "-1" + std::string(kQuietBoard).substr(1), "1,1,1,1,1", false, "1,1,1,1,1"},
        {"cell no merge can reach", 1, "2000000000" + std::string(kQuietBoard).substr(1), "1,1,1,1,1", false,
         "1,1,1,1,1"},
        {"life not a number", 1, kQuietBoard, "1,a", false, "1,1,1,1,1"},
        {"life after an empty slot", 1, kQuietBoard, "0,3,0,0,0", false, "1,1,1,1,1"},
        {"life too large to show", 1, kQuietBoard, "100,1", false, "1,1,1,1,1"},
        {"empty lines", 1, "", "", false, "1,1,1,1,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRun(c.board, c.life, 70, c.gameId);
        Game1DataLoader* m = OpenModel();
        EXPECT_EQ(BoardLine(*m), c.resumed ? kQuietBoard : kFirstBoardLine);
        EXPECT_EQ(LifeLine(*m), c.queue);
        EXPECT_EQ(m->Score(), c.resumed ? 70 : 0);
        EXPECT_EQ(harness.Logged("a new run is dealt"), !c.resumed);
        // Opening stores the run whichever way it went, so a refused line or another game's run is
        // replaced at once.
        EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 1);
        ExpectSaved(*m);
        engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(Game1Test, RunResumesExactlyAfterMovesWithoutAnyReplay) {
    GuideDone();
    Game1DataLoader* first = MakeModel();
    harness.Step();
    {
        ChainDriver drive(first);
        for (int cell : {12, 3, 20, 7}) drive.Move(cell);
    }
    const std::string board = BoardLine(*first), life = LifeLine(*first);
    const int score = first->Score();
    engine::DestroyImmediate(first->gameObject());

    Game1DataLoader* again = MakeModel();
    int drops = 0;
    again->DoDropHandle +=
        {this, "drop", [&drops](const std::vector<sDropData>&, const std::vector<int>&) { ++drops; }};
    // A resume that has to settle raises its drop within two frames, so three quiet frames show
    // that this one had nothing to settle.
    harness.Step(3);
    EXPECT_EQ(BoardLine(*again), board);
    EXPECT_EQ(LifeLine(*again), life);
    EXPECT_EQ(again->Score(), score);
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(again->IsPlaying());
}

// The app closed while the merge animation ran: the store holds the merged board with its holes.
TEST_F(Game1Test, RunSavedMidChainSettlesOnResume) {
    Game1DataLoader* first = OpenModel();
    std::string savedBoard, savedLife;
    // The merged board is already in the store when this handler runs, so what it reads is what an
    // app closed at this moment would leave behind.
    first->DoDeleteHandle += {this, "close", [&](const std::vector<int>&, int) {
                                  savedBoard = GM::GetInstance().GetSavedGameMap();
                                  savedLife = GM::GetInstance().GetSavedLife();
                              }};
    first->AddNumber(12, first->GetBlood());
    first->Delete(12);
    // Cell 12 holds the merged 3, and the zeros at 7, 11, 13, 16 and 18 are the cells emptied into
    // it.
    ASSERT_EQ(savedBoard, "4,1,1,5,5,1,3,0,4,2,3,0,3,0,1,3,0,1,0,3,5,4,5,3,2");
    engine::DestroyImmediate(first->gameObject());

    Game1DataLoader* m = MakeModel();
    // Attached before the first frame, because the drop is raised once and a later listener would
    // miss it.
    ChainDriver drive(m);
    harness.Step();
    EXPECT_TRUE(m->IsPlaying());  // nothing may be tapped before the board has settled
    harness.Step();
    ASSERT_EQ(drive.drops.size(), 1u);
    // Numbers fall towards the lower index and new ones enter at the far end of the column. Column
    // 1 has holes at 11 and 16, so the 4 from cell 21 falls to 11 and cells 16 and 21 are new.
    // Column 2 gets one new number, at 22, and column 3 gets two, at 18 and 23.
    EXPECT_EQ(drive.drops[0].second, (std::vector<int>{16, 21, 22, 18, 23}));
    drive.Drain();
    EXPECT_FALSE(m->IsPlaying());
    // The saved merge left 100 points. The refill is random and may merge again, so the score
    // stays at 100 exactly when no further merge was seen.
    EXPECT_EQ(m->Score() == 100, drive.deletes.empty());
    // Four of the five lives of 1 are left after the move. The fifth slot depends on a draw and is
    // not compared.
    EXPECT_EQ(LifeLine(*m).substr(0, 7), "1,1,1,1");
    for (int i = 0; i < 25; ++i) EXPECT_GT(m->GetNumber(i), 0);
    ExpectSaved(*m);
}

// Full boards that still need the chain, or a queue that ran out while a dialog was open: the resume
// raises one drop so that the screen's chain and game-over test run.
TEST_F(Game1Test, ResumedRunThatWouldBeStuckRunsTheChainAndTheGameOverTest) {
    struct Case {
        const char* name;
        std::string board, life;
        int merges;
        bool gameOver;
    } cases[] = {
        {"empty queue", kQuietBoard, "0,0,0,0,0", 0, true},
        {"unresolved group", "1,3,5,2,4,2,4,1,3,5,3,5,2,4,1,4,1,3,5,2,9,9,9,1,3", "1,1,1,1,1", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRun(c.board, c.life);
        Game1DataLoader* m = MakeModel();
        ChainDriver drive(m);
        harness.Step(2);
        ASSERT_EQ(drive.drops.size(), 1u);
        // Nothing falls and nothing is new: the empty drop only starts the chain and the game-over
        // test.
        EXPECT_TRUE(drive.drops[0].first.empty());
        EXPECT_TRUE(drive.drops[0].second.empty());
        drive.Drain();
        // merges is a lower bound, because the refill after the first merge may bring more.
        EXPECT_GE(static_cast<int>(drive.deletes.size()), c.merges);
        if (c.merges) {
            // The three 9s lie in cells 20 to 22, and the group merges into the last of them.
            EXPECT_EQ(drive.deletes[0].second, 22);
        }
        EXPECT_EQ(m->IsGameOver(), c.gameOver);
        EXPECT_FALSE(m->IsPlaying());
        ExpectSaved(*m);
        engine::DestroyImmediate(m->gameObject());
    }
}

// Tables that would make the "draw again while 0" loop spin forever are refused at load.
TEST_F(Game1Test, UnusableLifeTableIsAnErrorNotAHang) {
    // A table is usable only if a draw can end in a number other than 0 that a tile can show. The
    // last row has valid weights, but their sum of 4294966000 is above the int limit of
    // 2147483647.
    struct Case {
        const char* name;
        std::vector<TLife> rows;
    } cases[] = {
        {"no rows", {}},
        {"all weights zero", {{1, 1, 0}, {2, -1, 0}}},
        {"only zero numbers weigh", {{1, 0, 50}, {2, 3, 0}}},
        {"negative weight", {{1, 1, 10}, {2, 2, -5}}},
        {"value a tile cannot show", {{1, 1, 10}, {2, 150, 5}}},
        {"total beyond a draw", {{1, 1, 2147483000}, {2, 2, 2147483000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configs::TLifes.Clear();
        for (const TLife& row : c.rows) Configs::TLifes.Set(std::to_string(row.ID), row);
        // Without this the run stored by the previous case would be resumed instead of a new one
        // being dealt.
        GM::GetInstance().SetSavedGameID(0);
        Game1DataLoader* m = OpenModel();
        EXPECT_TRUE(harness.Logged("no life can be drawn"));
        // The opening lives are fixed and not drawn, so a new run can start even without a usable
        // table.
        EXPECT_EQ(LifeLine(*m), "1,1,1,1,1");
        // Empties a slot, so that AddLife() has room and its -1 can only mean that nothing could
        // be drawn.
        m->GetBlood();
        EXPECT_EQ(m->AddLife(), -1);
        // Four lives were still queued, so the game over below shows that this call drops the old
        // queue before it draws.
        m->FillLife(false);
        EXPECT_TRUE(m->IsGameOver());
        engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(Game1Test, ShippedLifeTableDrawsOnlyItsNonZeroNumbers) {
    Game1DataLoader* m = OpenModel();
    EXPECT_FALSE(harness.Logged("no life can be drawn"));
    // Each round redraws all five slots, which makes 1000 draws in total.
    for (int i = 0; i < 200; ++i) {
        m->FillLife(false);
        for (int v : m->BloodList()) EXPECT_TRUE(v != 0 && v >= -3 && v <= 5) << v;
    }
}

}  // namespace
