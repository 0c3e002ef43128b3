// The game-2 board model on its own: landing, the equal group, merges with their points, gravity,
// the chain, the coin, clearing, the token moment, the number draw and the saved run.
#include <set>
#include <stdexcept>

#include "engine/core/time.h"
#include "tests/games/number_merge/game2/Game2Fixture.h"

namespace {

// Writes the cells in index order, row 0 first, in the same form as BoardLine and the saved map,
// so the three compare as text. The pictures run the other way, with row 6 on top; an index is row
// x 5 + column, so 31 is row 6, column 1.
std::string Line(const G2BoardGenerator& m) {
    std::vector<std::string> cells;
    for (int i = 0; i < G2BoardGenerator::kCellCount; ++i) cells.push_back(std::to_string(m.GetNumber(i)));
    return engine::Join(cells, ",");
}

std::string LauncherLine(const G2BoardGenerator& m) {
    std::vector<std::string> slots;
    for (int v : m.BloodList()) slots.push_back(std::to_string(v));
    return engine::Join(slots, ",");
}

// Blocks hang from row 6 and shots come from below. An empty column takes the shot in row 6,
// column 2 with rows 6 and 5 filled takes it in row 4, and a full column or one outside 0 to 4
// gives -1.
TEST_F(Game2Test, ShotsLandUnderTheLowestBlockOfTheirColumn) {
    GuideDone();
    G2BoardGenerator* m = OpenModel();
    SetBoard(m, ". 2 4 . 8\n"
                ". . 8 . 16\n"
                ". . . . 32\n"
                ". . . . 64\n"
                ". . . . 2\n"
                ". . . . 4\n"
                ". . . . 8\n");
    struct Case {
        int col, row;
    } cases[] = {{0, 6}, {1, 5}, {2, 4}, {4, -1}, {-1, -1}, {5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        // Kept to show that a refused shot leaves the board as it was.
        const std::string before = Line(*m);
        EXPECT_EQ(m->AddBock(c.col), c.row);
        if (c.row < 0) {
            EXPECT_EQ(Line(*m), before);
        } else {
            // AddBock does not draw the next number; the launcher still holds the one just shot
            // until AddLife is called.
            EXPECT_EQ(m->GetNumber(c.row, c.col), m->GetBlood());
        }
    }
}

TEST_F(Game2Test, AGroupIsFilledLeftRightBelowAboveFromTheCell) {
    G2BoardGenerator* m = OpenModel();
    SetBoard(m, "4 4 4 . .\n"
                "4 8 4 . .\n"
                "4 . . . .\n"
                ". . . . .\n"
                ". . . . .\n"
                ". . . . .\n"
                ". . . . .\n");
    // The order is that of a depth-first walk: from 31 left to 30, down through 25 and 20, then
    // back to the right for 32 and down to 27. The 8 in cell 26 is alone and gives a list of one,
    // while an empty cell gives no list at all.
    EXPECT_EQ(m->GetDeletList(31), (std::vector<int>{31, 30, 25, 20, 32, 27}));
    EXPECT_EQ(m->GetDeletList(26), (std::vector<int>{26}));
    EXPECT_TRUE(m->GetDeletList(0).empty());
}

// The group counts the shot itself. Sizes 2, 3, 4 and 5 multiply the number by 2, 4, 4 and 8.
// Every other cell scores 10 x the exponent of the number, so four 4s give 3 x 20 = 60 points, and
// experience is a fifth of that, 12.
TEST_F(Game2Test, MergesMultiplyTheLandedCellAndScoreTheOthers) {
    GuideDone();
    struct Case {
        const char* name;
        const char* board;
        int col;
        int landed, score, exp;
    } cases[] = {
        {"a pair doubles", "2 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 0, 4, 10, 2},
        {"three 4s give 16", "4 4 . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 0, 16, 40, 8},
        {"four 4s give 16", "4 4 . . .\n. 4 . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 0, 16, 60, 12},
        {"five 4s give 32", "4 4 4 . .\n. 4 . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 0, 32, 80, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the first model would resume the run that the previous row stored.
        GM::GetInstance().SetSavedGameID(0);
        G2BoardGenerator* m = OpenModel();
        SetBoard(m, c.board);
        const int number = m->GetNumber(G2BoardGenerator::GetIndex(6, c.col));
        const std::array<int, 5> slots{0, 0, number, 0, 0};
        // The launcher number is set by way of a save: the board is stored with the wanted number
        // in the middle slot, and a second model resumes it. The assertion on BloodList makes sure
        // that it did, since a refused save would test some other shot.
        StoreRun(Line(*m), "0,0," + std::to_string(number) + ",0,0");
        engine::DestroyImmediate(m->gameObject());
        m = OpenModel();
        ASSERT_EQ(m->BloodList(), slots);
        // Experience belongs to the profile and adds up over the rows, so only the difference
        // counts.
        const int expBefore = GM::GetInstance().Exp();
        std::vector<std::pair<std::vector<int>, int>> merges;
        // This handler only records and does not call Down, so the chain stops after the first
        // merge. That is why the emptied cells can be checked in place and IsPlaying is still
        // true.
        m->DoDeleteHandle += {this, "d", [&merges](const std::vector<int>& l, int i) { merges.push_back({l, i}); }};
        const int row = m->AddBock(c.col);
        m->Delete(G2BoardGenerator::GetIndex(row, c.col));
        ASSERT_EQ(merges.size(), 1u);
        // Each board has one block at the top of column 0, so the shot lands in row 5, and the
        // merged number stays in the landing cell.
        EXPECT_EQ(merges[0].second, G2BoardGenerator::GetIndex(5, c.col));
        EXPECT_EQ(m->GetNumber(5, c.col), c.landed);
        EXPECT_EQ(m->Score(), c.score);
        EXPECT_EQ(GM::GetInstance().Exp() - expBefore, c.exp);
        for (int cell : merges[0].first)
            if (cell != merges[0].second) {
                EXPECT_EQ(m->GetNumber(cell), 0) << cell;
            }
        EXPECT_TRUE(m->IsPlaying());
        // The save is already current in the middle of a chain, so quitting during the animation
        // loses no points.
        EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Line(*m));
        EXPECT_EQ(GM::GetInstance().GetScore(2), c.score);
        engine::DestroyImmediate(m->gameObject());
    }
}

// The shot is a 2 under a 4, so nothing equals it and the chain ends at once.
TEST_F(Game2Test, ALoneLandingRaisesOnlyTheNullDeleteAndSaves) {
    G2BoardGenerator* m = OpenModel();  // the guide deals 2s
    Game2ChainDriver chain(m);
    SetBoard(m, "4 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
    chain.Shoot(0);
    EXPECT_EQ(chain.nullDeletes, 1);
    EXPECT_TRUE(chain.merges.empty());
    EXPECT_TRUE(chain.drops.empty());
    EXPECT_EQ(m->CoinIndex(), -1);  // no coin step without a merge
    EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Line(*m));
}

TEST_F(Game2Test, GravityPacksEveryColumnAgainstTheTopRow) {
    G2BoardGenerator* m = OpenModel();
    SetBoard(m, ". 2 . . .\n"
                "4 . . . .\n"
                ". 8 . . .\n"
                "16 . . . .\n"
                ". . . . .\n"
                ". . . . .\n"
                ". 32 . . .\n");
    std::vector<sDropData> drops;
    // Seeded with a value so that an empty list proves the handler ran and was given one.
    std::vector<int> news{99};
    m->DoDropHandle += {this, "d", [&](const std::vector<sDropData>& d, const std::vector<int>& n) {
                            drops = d;
                            news = n;
                        }};
    m->Down();
    // Columns go left to right and each from the top down. In column 1 the 2 already sits in row 6
    // and gets no entry, the 8 moves from 21 to 26, and the 32 falls up from row 0 to row 4, from
    // 1 to 21.
    EXPECT_EQ(drops, (std::vector<sDropData>{{25, 30}, {15, 25}, {21, 26}, {1, 21}}));
    EXPECT_TRUE(news.empty());
    EXPECT_EQ(Line(*m), BoardLine("4 2 . . .\n16 8 . . .\n. 32 . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
}

TEST_F(Game2Test, AChainMergesIntoTheGroupCellOfTheHighestIndex) {
    G2BoardGenerator* m = OpenModel();
    Game2ChainDriver chain(m);
    // The horizontal pair of row 6 merges into its right cell; the 8 it makes meets the 8 below.
    SetBoard(m, ". . . 4 4\n"
                ". . . . 8\n"
                ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
    // Started without a shot, so AutoDelete has to find the pair by looking over the board.
    m->AutoDelete();
    // The driver queues the screen's answers instead of calling the model from inside its own
    // events. Shoot empties that queue itself; after a direct AutoDelete the test has to, and a
    // step may add further steps.
    while (!chain.pending.empty()) {
        auto step = chain.pending.front();
        chain.pending.pop_front();
        step();
    }
    ASSERT_EQ(chain.merges.size(), 2u);
    EXPECT_EQ(chain.merges[0], (std::pair<std::vector<int>, int>{{34, 33}, 34}));
    // The 8 made in cell 34 meets the 8 in cell 29. 34 is the higher index, so the 16 stays in the
    // top row.
    EXPECT_EQ(chain.merges[1], (std::pair<std::vector<int>, int>{{34, 29}, 34}));
    EXPECT_EQ(m->GetNumber(34), 16);
    EXPECT_FALSE(m->IsPlaying());
}

TEST_F(Game2Test, NewBestNumbersAboveSixtyFourRaiseThePopup) {
    G2BoardGenerator* m = OpenModel();
    std::vector<int> popups;
    m->DoCompMaxNumber += {this, "p", [&popups](int n) { popups.push_back(n); }};
    for (int v : {32, 64, 64, 16}) {
        SetBoard(m, ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
        m->setNumber(0, v);
        m->setNumber(1, v);
        // This form takes the group and the cell to merge into, so it merges without a landing or
        // a search for equal neighbours.
        m->Delete({0, 1}, 0);
    }
    EXPECT_EQ(popups, std::vector<int>{128});  // 64 is no popup; a second 128 is no new best
    // Both progress values hold the best number reached and not a sum: the second 128 and the
    // later 32 leave them at 128.
    EXPECT_EQ(Achive(6), 128);
    EXPECT_EQ(Task(100104), 128);
}

// Id 1 clears the cell alone, id 2 its row and the two above it, cut off at row 6, and id 3 every
// cell with the same number. Thus cell 22 in row 4 clears rows 4 to 6, but cell 30 clears row 6
// only. An id that is none of these clears nothing.
TEST_F(Game2Test, UseClearsACellThreeRowsOrEveryEqualCellAndSaves) {
    G2BoardGenerator* m = OpenModel();
    const char* full = "2 4 2 4 2\n4 2 4 2 4\n2 4 2 4 2\n4 2 4 2 4\n2 4 2 4 2\n4 2 4 2 4\n2 4 2 4 2\n";
    auto rows = [](int from, int to) {
        std::vector<int> cells;
        for (int r = from; r <= to; ++r)
            for (int c = 0; c < 5; ++c) cells.push_back(r * 5 + c);
        return cells;
    };
    struct Case {
        int idx, id;
        std::vector<int> cleared;
    } cases[] = {
        {22, 2, rows(4, 6)}, {7, 2, rows(1, 3)}, {30, 2, rows(6, 6)}, {0, 2, rows(0, 2)},
        {12, 1, {12}}, {1, 3, {5, 15, 25, 1, 11, 21, 31, 7, 17, 27, 3, 13, 23, 33, 9, 19, 29}}, {3, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Format("Use({0}, {1})", c.idx, c.id));
        SetBoard(m, full);
        const int score = m->Score();
        EXPECT_EQ(m->Use(c.idx, c.id), c.cleared);
        for (int cell : c.cleared) EXPECT_EQ(m->GetNumber(cell), 0);
        // Cells cleared by a prop score no points, unlike cells that merge.
        EXPECT_EQ(m->Score(), score);
        EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Line(*m));
    }
}

TEST_F(Game2Test, TheCoinGoesOnALandingCellInAboutThirtyOfNinetyNineChainEnds) {
    G2BoardGenerator* m = OpenModel();
    SetBoard(m, "2 4 8 16 32\n4 . 2 . 64\n. . 4 . 2\n. . . . 4\n. . . . 8\n. . . . 2\n. . . . 4\n");
    // The cell under the lowest block of each column: row 4 of column 0 is 20, row 5 of column 1
    // is 26, row 3 of column 2 is 17 and row 5 of column 3 is 28. Column 4 is full and has none.
    // No two neighbours are equal, so AutoDelete gets straight to the end of the chain.
    const std::vector<int> landing{20, 26, 17, 28};
    int placed = 0, raised = 0;
    m->OnRandomCoinHandle = [&raised] { ++raised; };
    for (uint32_t seed = 1; seed <= 990; ++seed) {
        engine::Random::InitState(seed);
        // A coin left from the seed before would block the next one and spoil the count.
        m->SetCoinIndex(-1);
        m->AutoDelete();
        if (m->CoinIndex() < 0) continue;
        ++placed;
        EXPECT_NE(std::find(landing.begin(), landing.end(), m->CoinIndex()), landing.end()) << m->CoinIndex();
    }
    EXPECT_EQ(raised, placed);
    // 990 x 30 / 99 = 300. The spread of such a count is about 15, so a margin of 60 is wide, and
    // the fixed seeds give the same count on each run.
    EXPECT_NEAR(placed, 300, 60);
    engine::Random::InitState(1);
    m->SetCoinIndex(3);
    m->AutoDelete();
    EXPECT_EQ(m->CoinIndex(), 3);  // one coin at a time
}

TEST_F(Game2Test, FiveHundredPointsCreditOnceAndAFailedCreditIsTriedAgain) {
    GuideDone();
    G2BoardGenerator* m = OpenModel();
    int credits = 0;
    bool walletUp = false;
    // The hook is static but refers to locals of this test, so it must be taken off before they
    // go; that happens further down and once more in TearDown.
    G2BoardGenerator::SetTokenDefHook = [&] {
        if (!walletUp) throw std::runtime_error("no token wallet");
        ++credits;
    };
    auto mergeTwo = [m](int v) {
        m->setNumber(0, v);
        m->setNumber(1, v);
        m->Delete({0, 1}, 0);
    };
    // 2^49 would not fit; points come in steps of 10 x the exponent.
    for (int i = 0; i < 4; ++i) mergeTwo(1 << 12);  // 4 x 120 = 480
    // 4096 is 2 to the 12th, worth 120 points a pair, so four pairs give 480 and a pair of 2s adds
    // 10. That stops just short of the 500 at which a credit is due.
    mergeTwo(2);                                    // 490
    EXPECT_EQ(m->PointsSinceCredit(), 490);
    mergeTwo(8);  // +30: 520, the wallet is not there
    EXPECT_EQ(credits, 0);
    EXPECT_EQ(m->PointsSinceCredit(), 520);
    // The exception must stay inside the merge: it is logged, and the count is kept so that the
    // credit is still owed.
    EXPECT_TRUE(harness.Logged("game 2: token credit failed: no token wallet"));
    walletUp = true;
    mergeTwo(2);  // no more points are counted past 500, but the credit is tried again
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(m->PointsSinceCredit(), 0);
    // The score goes on while the count stands still: 480 + 10 + 30 + 10.
    EXPECT_EQ(m->Score(), 530);

    // At score 0 the next points count as the first of a run and start the count again from
    // nothing.
    m->SetScore(0);
    G2BoardGenerator::SetTokenDefHook = nullptr;
    for (int i = 0; i < 4; ++i) mergeTwo(1 << 12);
    // A pair of 4s gives 20, which brings the 480 to exactly 500, the lowest count that is due.
    mergeTwo(1 << 2);
    EXPECT_EQ(m->PointsSinceCredit(), 500);  // no wallet layer: nothing credited, the count kept
}

// Two pairs of 1024 give 2 x 100. If the count survived the new game, the pair of 2s would bring
// it to 210 and not to 10.
TEST_F(Game2Test, TheFirstPointsOfARunStartTheCountAgain) {
    GuideDone();
    G2BoardGenerator* m = OpenModel();
    auto mergeTwo = [m](int v) {
        m->setNumber(0, v);
        m->setNumber(1, v);
        m->Delete({0, 1}, 0);
    };
    mergeTwo(1 << 10);
    mergeTwo(1 << 10);
    EXPECT_EQ(m->PointsSinceCredit(), 200);
    m->StartNewGame();
    mergeTwo(2);
    EXPECT_EQ(m->PointsSinceCredit(), 10);
}

TEST_F(Game2Test, TheGuideDealsTwosAndTheTableIsDrawnOnceItIsDone) {
    G2BoardGenerator* m = OpenModel();
    EXPECT_EQ(LauncherLine(*m), "0,0,2,0,0");
    EXPECT_EQ(GM::GetInstance().GetSavedLife(), "0,0,2,0,0");
    // AddLife returns the slot it filled. With the guide flag unset, 50 draws in a row must be 2s,
    // which the weighted table would hardly give.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(m->BloodList()[m->AddLife()], 2);
    m->FinishGuide();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_02), 1);
    std::set<int> seen;
    // Enough draws for the rarest number to turn up. Comparing the whole set also catches a number
    // that does not belong there.
    for (int i = 0; i < 400; ++i) {
        m->AddLife();
        seen.insert(m->GetBlood());
        // The launcher has five slots but only the middle one is used; the other four must stay
        // empty.
        EXPECT_EQ(m->BloodList()[0] + m->BloodList()[1] + m->BloodList()[3] + m->BloodList()[4], 0);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 4, 8, 16, 32, 64}));
}

// A bad table must not stop the game: the fault is logged at the first draw after the guide, and
// the launcher goes on with 2s.
TEST_F(Game2Test, ABrokenNumberTableIsReportedWhenFirstDrawnAndDealsTwos) {
    struct Case {
        const char* table;
        const char* error;
    } cases[] = {
        {"[]", "Config/Life2: the total weight is not positive"},
        {R"([{"ID": 1, "Number": 2, "Percent": 0}])", "Config/Life2: the total weight is not positive"},
        {R"([{"ID": 1, "Number": 0, "Percent": 5}])", "Config/Life2: no non-zero number has a positive weight"},
        {R"([{"ID": 1, "Number": 6, "Percent": 5}])", "Config/Life2: record 1 holds 6"},
        {R"([{"ID": 1, "Number": 4, "Percent": -1}])", "Config/Life2: record 1 has a negative weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TempAssets assets;
        assets.Write("Life2", c.table);
        ASSERT_TRUE(Configs::LoadConfig());
        // FinishGuide set this flag in the row before, and with it still set the model would draw
        // from the table as soon as it opens.
        engine::PlayerPrefs::DeleteKey(Constant::LOCALDATA_GUIDEKEY_02);
        GM::GetInstance().SetSavedGameID(0);
        // The log keeps growing over the rows, and the first two expect the same message, so only
        // lines written from here on are counted.
        const size_t logged = harness.logs().size();
        auto reported = [&] {
            int n = 0;
            for (size_t i = logged; i < harness.logs().size(); ++i) n += harness.logs()[i].find(c.error) != std::string::npos;
            return n;
        };
        G2BoardGenerator* m = OpenModel();
        EXPECT_EQ(reported(), 0);  // the guide does not draw from the table
        m->FinishGuide();
        m->AddLife();
        // A second draw from the same broken table, which must not report it again.
        m->AddLife();
        EXPECT_EQ(m->GetBlood(), 2);
        EXPECT_EQ(reported(), 1);
        engine::DestroyImmediate(m->gameObject());
    }
    // The tables are shared by the whole process, so they are loaded again once the last temporary
    // one is out of scope; later tests would otherwise draw from it.
    ASSERT_TRUE(Configs::LoadConfig());
}

TEST_F(Game2Test, ASavedRunResumesOnlyWhenItIsGameTwosAndWellFormed) {
    GuideDone();
    const std::string board = BoardLine("2 4 8 . .\n. 2 . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
    // A picture that runs out of text reads as empty cells, so this is a line of 35 zeros.
    const std::string empty = BoardLine("");
    struct Case {
        const char* name;
        // Each refused row breaks one thing only. substr(2) drops cell 0 and its comma and leaves
        // 34 cells, while substr(1) swaps just the digit of cell 0, the bottom left corner. 3 and
        // 12 are numbers but no powers of two, so they cannot come from play.
        std::string board, launcher;
        int gameId;
        bool resumed;
        const char* log;
    } cases[] = {
        {"game 2's run", board, "0,0,16,0,0", 2, true, nullptr},
        {"game 1's run", board, "0,0,16,0,0", 1, false, "game 2: the saved run is of game 1"},
        {"34 cells", board.substr(2), "0,0,16,0,0", 2, false, "game 2: the saved board line is malformed"},
        {"a 3 on the board", "3" + board.substr(1), "0,0,16,0,0", 2, false, "the saved board line is malformed"},
        {"text on the board", "x" + board.substr(1), "0,0,16,0,0", 2, false, "the saved board line is malformed"},
        {"four slots", board, "0,0,16,0", 2, false, "game 2: the saved launcher line is malformed"},
        {"a 12 in the launcher", board, "0,0,12,0,0", 2, false, "the saved launcher line is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRun(c.board, c.launcher, 70, c.gameId);
        G2BoardGenerator* m = OpenModel();
        EXPECT_EQ(Line(*m), c.resumed ? board : empty);
        EXPECT_EQ(m->Score(), c.resumed ? 70 : 0);
        if (c.resumed) {
            EXPECT_EQ(LauncherLine(*m), c.launcher);
        }
        if (c.log) {
            EXPECT_TRUE(harness.Logged(c.log));
        }
        // A refused save is replaced at once: the new, empty run is stored as game 2's, even over
        // a run of game 1.
        EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 2);
        EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Line(*m));
        engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(Game2Test, DuringTheGuideASavedRunIsNotResumed) {
    // The board and the launcher are both well formed and the run is game 2's, so the missing
    // guide flag is the only reason to refuse it. The saved position must go back to zero along
    // with the board.
    StoreRun(BoardLine("2 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"), "0,0,2,0,0");
    engine::PlayerPrefs::SetFloat(Constant::LOCAL_OLDPOSY, -200);
    G2BoardGenerator* m = OpenModel();
    EXPECT_EQ(Line(*m), BoardLine(""));
    EXPECT_EQ(GM::GetInstance().GetSavedPos(), (std::pair<float, float>{0, 0}));
}

TEST_F(Game2Test, AResumedBoardLeftMidChainIsSettledOnTheNextFrame) {
    GuideDone();
    StoreRun(BoardLine("4 . . . .\n. . . . .\n4 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"), "0,0,2,0,0", 10);
    G2BoardGenerator* m = OpenModel();
    // The driver can join after the model is opened because the settling waits for the next frame;
    // done inside Open, its events would be raised before anyone listens. IsPlaying is already
    // true, which marks the chain as under way in the meantime.
    Game2ChainDriver chain(m);
    EXPECT_TRUE(m->IsPlaying());
    harness.Step(2);
    while (!chain.pending.empty()) {
        auto step = chain.pending.front();
        chain.pending.pop_front();
        step();
    }
    EXPECT_EQ(Line(*m), BoardLine("8 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    // The lower 4 moves from row 4 to row 5 and merges with the one above it, which adds 20 points
    // to the stored 10.
    EXPECT_EQ(m->Score(), 30);
    EXPECT_FALSE(m->IsPlaying());
}

TEST_F(Game2Test, ANewGameClearsTheRunAndItsFlags) {
    GuideDone();
    G2BoardGenerator* m = OpenModel();
    SetBoard(m, "2 4 . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
    // Every flag and value is first moved off its starting state, so a reset that forgets one of
    // them shows up below.
    m->SetIsStart(true);
    m->SetIsPuase(true);
    m->SetIsGameOver(true);
    m->SetIsPlaying(true);
    m->SetCurPropId(2);
    m->SetCoinIndex(20);
    m->SetScore(120);
    engine::PlayerPrefs::SetFloat(Constant::LOCAL_OLDPOSY, -300);
    int refreshed = 0;
    m->DoRefreshHandle += {this, "r", [&refreshed] { ++refreshed; }};
    m->StartNewGame();
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(m->IsStart() || m->IsPuase() || m->IsGameOver() || m->IsPlaying() || m->IsHeld());
    EXPECT_EQ(m->CoinIndex(), -1);
    EXPECT_EQ(m->Score(), 0);
    EXPECT_EQ(Line(*m), BoardLine(""));
    // The launcher must be loaded again, not merely emptied, or the new game would have nothing to
    // shoot.
    EXPECT_NE(m->GetBlood(), 0);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 2);
    EXPECT_EQ(GM::GetInstance().GetSavedPos(), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(GM::GetInstance().GetScore(2), 0);
}

TEST_F(Game2Test, TenThousandSeededShotsKeepTheBoardPackedAndTheSaveCurrent) {
    GuideDone();
    // A fixed seed lets a failure at some late shot be repeated exactly.
    engine::Random::InitState(2024);
    G2BoardGenerator* m = OpenModel();
    Game2ChainDriver chain(m);
    int shots = 0;
    for (int i = 0; i < 10000; ++i) {
        int col = engine::Random::Range(0, 5);
        if (chain.Shoot(col) < 0) {
            // A full board: clear the lowest rows, as a continue does.
            m->Use(0, 2);
            m->Down();
            // Down has queued the driver's answer, which is dropped here. The board was packed and
            // without pairs, and clearing rows 0 to 2 moves nothing above them, so no new
            // neighbours can have met.
            chain.pending.clear();
            continue;
        }
        ++shots;
        // No empty cell may lie above a filled one, as a shot lands under the lowest block of its
        // column and a gap would be out of reach.
        for (int c = 0; c < 5; ++c)
            for (int r = 6; r > 0; --r) ASSERT_FALSE(m->GetNumber(r, c) == 0 && m->GetNumber(r - 1, c) != 0);
        // An empty cell gives a list of 0 and a lone number one of 1, so 2 or more means that the
        // chain stopped with a merge still to do.
        for (int cell = 0; cell < 35; ++cell) ASSERT_LT(m->GetDeletList(cell).size(), 2u);
    }
    // Keeps the test honest: if most shots were refused, the checks in the loop would hardly have
    // run.
    EXPECT_GT(shots, 9000);
    EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Line(*m));
    EXPECT_EQ(GM::GetInstance().GetScore(2), m->Score());
}

}  // namespace
