// Whole moves through the model: the group search, merges by tap and by chain, gravity and refill,
// scores and progress counts, and the saved lines after every step.
#include <algorithm>
#include <set>

#include "tests/games/number_merge/game1/Game1Fixture.h"

namespace {

using Board = Game1DataLoader::Board;

// A board where no two neighbours are equal, so only the cells a case sets form groups.
void FillWithoutGroups(Game1DataLoader* m) {
    // Side by side the values differ by 2 and one above the other by 1, both modulo 5, so
    // neighbours never match. Row 0 reads 1, 3, 5, 2, 4, and cell 7 (row 1, column 2) gets (1 + 4)
    // % 5 + 1 = 1. The values stay within 1 to 5, so a case can use 7, 8 or 9 without joining a
    // cell by chance.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) m->setNumber(r, c, (r + 2 * c) % 5 + 1);
}

// A second group search, written apart from the model's, for checking it against. It returns the
// start cell and all cells of the same value joined to it by edges. Cells are numbered row * 5 +
// column. The result is a set, so it says nothing about order.
std::set<int> FloodFill(const Board& b, int start) {
    std::set<int> seen{start};
    std::vector<int> todo{start};
    const int v = b[start / 5][start % 5];
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        int r = i / 5, c = i % 5;
        for (auto [dr, dc] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
            int nr = r + dr, nc = c + dc;
            if (nr < 0 || nr > 4 || nc < 0 || nc > 4 || b[nr][nc] != v) continue;
            // A cell goes on the stack the first time it enters the set, which is what ends the
            // loop.
            if (seen.insert(nr * 5 + nc).second) todo.push_back(nr * 5 + nc);
        }
    }
    return seen;
}

// Mostly a cell where the front life makes a group, as a player would pick; otherwise any cell.
int ChooseCell(Game1DataLoader* m) {
    const int life = m->BloodList()[0];
    // Three draws out of four look for a merge; the rest take any cell, so moves without a group
    // are played too.
    if (engine::Random::Range(0, 4) > 0) {
        for (int cell = 0; cell < 25; ++cell) {
            const int was = m->GetNumber(cell);
            // The life is tried on the real board, and the number found there is put back before
            // the next cell. Without that the search itself would change the run.
            m->AddNumber(cell, life);
            const bool merges = m->GetNumber(cell) > 0 && m->GetDeletList(cell).size() >= 3;
            m->setNumber(cell, was);
            if (merges) return cell;
        }
    }
    return engine::Random::Range(0, 25);
}

// Empty cells are skipped, because the flood fill would join neighbouring zeros into a group.
bool HasGroupOfThree(const Board& b) {
    for (int i = 0; i < 25; ++i)
        if (b[i / 5][i % 5] > 0 && FloodFill(b, i).size() >= 3) return true;
    return false;
}

// The order is part of the contract and is depth first. From cell 12 the search goes left to 11
// and on up to 16, comes back for 13 on the right and up to 18, and takes 7 below last. A search
// by distance would list 13 before 16. Groups of one or two cells are returned as well; whether
// three are reached is for the caller to check.
TEST_F(Game1Test, GroupOfACellFollowsLeftRightDownUp) {
    struct Case {
        int cell;
        std::vector<std::pair<int, int>> set;  // cell, value on the first board
        std::vector<int> group;
    } cases[] = {
        {12, {{12, 2}}, {12, 11, 16, 13, 18, 7}},  // the first move of the guide
        {7, {{2, 9}, {7, 9}, {12, 9}}, {7, 2, 12}},
        {7, {{6, 9}, {7, 9}, {8, 9}}, {7, 6, 8}},
        {1, {}, {1, 2}},
        {0, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Opening saves a run, so the id is cleared to make each case start on the fixed first
        // board.
        GM::GetInstance().SetSavedGameID(0);
        Game1DataLoader* m = OpenModel();
        for (auto [cell, value] : c.set) m->setNumber(cell, value);
        EXPECT_EQ(m->GetDeletList(c.cell), c.group);
        engine::DestroyImmediate(m->gameObject());
    }
}

// Opening with nothing stored saves the new run at once, before any move is made.
TEST_F(Game1Test, FirstRunOpensOnTheFixedBoardWithFiveOnes) {
    Game1DataLoader* m = OpenModel();
    EXPECT_EQ(BoardLine(*m), kFirstBoardLine);
    EXPECT_EQ(LifeLine(*m), "1,1,1,1,1");
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 1);
    EXPECT_EQ(m->Score(), 0);
    ExpectSaved(*m);
}

TEST_F(Game1Test, NewRunsAreFixedDuringTheGuideAndRandomWithoutGroupsAfterIt) {
    Game1DataLoader* m = OpenModel();
    int refreshes = 0;
    // Attached after the opening, so that is not counted: one deal during the guide and five
    // seeded ones make the 6 below.
    m->DoRefreshHandle += {this, "refresh", [&refreshes] { ++refreshes; }};
    m->StartNewGame();
    EXPECT_EQ(BoardLine(*m), kFirstBoardLine);

    GuideDone();
    for (uint32_t seed : {1u, 7u, 42u, 1234u, 99999u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        m->StartNewGame();
        EXPECT_NE(BoardLine(*m), kFirstBoardLine);
        // A random deal must not contain a group, or the board would be due for a merge before the
        // player has moved.
        EXPECT_FALSE(HasGroupOfThree(m->Map()));
        for (int i = 0; i < 25; ++i) EXPECT_TRUE(m->GetNumber(i) >= 1 && m->GetNumber(i) <= 5);
        EXPECT_EQ(LifeLine(*m), "1,1,1,1,1");
        ExpectSaved(*m);
    }
    EXPECT_EQ(refreshes, 6);
}

// A tap on cell 12 of the first board: the group merges into the tapped cell, not the highest one.
TEST_F(Game1Test, FirstMoveMergesIntoTheTappedCellThenFallsAndRefills) {
    Game1DataLoader* m = OpenModel();
    ChainDriver drive(m);
    bool checkedDelete = false, checkedDrop = false;
    drive.onDelete = [&](const std::vector<int>& list, int index) {
        // Later merges of the same chain depend on random refills, so the first one alone is
        // compared with fixed values.
        if (checkedDelete) return;
        checkedDelete = true;
        EXPECT_EQ(list, (std::vector<int>{12, 11, 16, 13, 18, 7}));
        EXPECT_EQ(index, 12);
        EXPECT_TRUE(m->IsPlaying());
        // The life made cell 12 a 2, and the six joined 2s became one 3 there and five zeros.
        EXPECT_EQ(BoardLine(*m), "4,1,1,5,5,1,3,0,4,2,3,0,3,0,1,3,0,1,0,3,5,4,5,3,2");
        // The taken life has moved the queue forward. The free slot stays empty until the merge
        // has been shown and AddLife runs.
        EXPECT_EQ(LifeLine(*m), "1,1,1,1,0");
        // Ten times the merged number times the cells that vanished: 10 * 2 * 5 = 100.
        EXPECT_EQ(m->Score(), 100);
        EXPECT_EQ(m->MaxScore(), 100);
        EXPECT_EQ(GM::GetInstance().GetScoreRecord(1), 100);
        EXPECT_EQ(GM::GetInstance().Exp(), 10);
        // Count 2 grows by the five cells that vanished, count 3 holds the new number 3, and count
        // 5 holds the score.
        EXPECT_EQ(Achive(2), 5);
        EXPECT_EQ(Achive(3), 3);
        EXPECT_EQ(Achive(5), 100);
        EXPECT_EQ(Task(100101), 5);
        EXPECT_EQ(Task(100103), 3);
        ExpectSaved(*m);
    };
    drive.onDrop = [&](const std::vector<sDropData>& drops, const std::vector<int>& news) {
        if (checkedDrop) return;
        checkedDrop = true;
        // Row 0 is the bottom, and columns are handled from left to right. In column 1 cell 21
        // falls two rows to 11; in column 2 cells 12, 17 and 22 each fall one row; in column 3
        // cell 23 falls two rows to 13.
        EXPECT_EQ(drops, (std::vector<sDropData>{{21, 11}, {12, 7}, {17, 12}, {22, 17}, {23, 13}}));
        EXPECT_EQ(news, (std::vector<int>{16, 21, 22, 18, 23}));
        for (auto [cell, value] : {std::pair{11, 4}, {7, 3}, {12, 1}, {17, 5}, {13, 3}})
            EXPECT_EQ(m->GetNumber(cell), value);
        for (int cell : news) EXPECT_TRUE(m->GetNumber(cell) >= 1 && m->GetNumber(cell) <= 5);
        // The driver calls AddLife before Down, so the slot is already filled when the drop is
        // announced.
        EXPECT_NE(m->BloodList()[4], 0);
        ExpectSaved(*m);
    };
    drive.Move(12);
    // Shows that both handlers ran; otherwise their checks would pass by never being reached.
    EXPECT_TRUE(checkedDelete && checkedDrop);
    EXPECT_FALSE(HasGroupOfThree(m->Map()));
    EXPECT_FALSE(m->IsPlaying());
    ExpectSaved(*m);
}

TEST_F(Game1Test, LifeThatEmptiesACellLetsTheColumnFall) {
    StoreRun(kFirstBoardLine, "-3,1,1,1,1");
    Game1DataLoader* m = OpenModel();
    ChainDriver drive(m);
    drive.Move(12);  // 1 - 3: the cell empties
    ASSERT_FALSE(drive.drops.empty());
    // No merge comes first, so cell 12 stays empty and the two cells above it move down one row
    // each, leaving cell 22 to be filled.
    EXPECT_EQ(drive.drops[0].first, (std::vector<sDropData>{{17, 12}, {22, 17}}));
    EXPECT_EQ(drive.drops[0].second, (std::vector<int>{22}));
    // Seven characters cover the four lives left in front; the fifth slot is not compared.
    EXPECT_EQ(LifeLine(*m).substr(0, 7), "1,1,1,1");
}

// The scan starts at the top row, cells 20 to 24, and the merge goes into the cell of the group
// with the highest number: 22, 14 and 11 in the three cases. In the last one the pair in the top
// row comes first in the scan but is passed over.
TEST_F(Game1Test, ChainScanMergesTheFirstGroupFromTheTopIntoItsHighestCell) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // cell, value
        int target;
        std::set<int> group;
    } cases[] = {
        {"top row beats bottom row", {{20, 9}, {21, 9}, {22, 9}, {0, 8}, {1, 8}, {2, 8}}, 22, {20, 21, 22}},
        {"column", {{4, 9}, {9, 9}, {14, 9}}, 14, {4, 9, 14}},
        {"bent group, a pair is no group", {{5, 7}, {6, 7}, {11, 7}, {23, 8}, {24, 8}}, 11, {5, 6, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is not opened, so the board is entirely what the case puts on it.
        Game1DataLoader* m = MakeModel();
        FillWithoutGroups(m);
        for (auto [cell, value] : c.cells) m->setNumber(cell, value);
        const int value = m->GetNumber(c.target);
        std::vector<std::pair<std::vector<int>, int>> merges;
        m->DoDeleteHandle += {this, "merge", [&merges](const std::vector<int>& l, int i) {
                                  merges.push_back({l, i});
                              }};
        m->AutoDelete();
        // The handler just records the merge and does not call Down, so the chain stops here and
        // one merge is what AutoDelete does per call.
        ASSERT_EQ(merges.size(), 1u);
        EXPECT_EQ(merges[0].second, c.target);
        EXPECT_EQ(std::set<int>(merges[0].first.begin(), merges[0].first.end()), c.group);
        // The order of the rest is left open, but the target must come first in the list.
        EXPECT_EQ(merges[0].first.front(), c.target);
        EXPECT_EQ(m->GetNumber(c.target), value + 1);
        for (int cell : c.group) {
            if (cell == c.target) continue;
            EXPECT_EQ(m->GetNumber(cell), 0);
        }
        engine::DestroyImmediate(m->gameObject());
    }
}

// Two conditions meet here: the merged number is at least 6 and beats the best so far. Making a 6
// over a best of 5 raises the popup; a second 6 does not, and neither does a 5 over a best of 4.
TEST_F(Game1Test, NewBestMergedNumberFromSixRaisesThePopupOnce) {
    struct Case {
        int merged, bestSoFar;
        bool popup;
    } cases[] = {{6, 5, true}, {6, 6, false}, {5, 4, false}, {9, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merged);
        AchiveData::GetInstance().Add(3, c.bestSoFar, false);
        Game1DataLoader* m = MakeModel();
        FillWithoutGroups(m);
        // Three cells one below the wanted number, so that the merge produces exactly that number.
        for (int cell : {20, 21, 22}) m->setNumber(cell, c.merged - 1);
        std::vector<int> popups;
        m->DoCompMaxNumber += {this, "popup", [&popups](int n) { popups.push_back(n); }};
        m->Delete(m->GetDeletList(22), 22);
        EXPECT_EQ(popups, c.popup ? std::vector<int>{c.merged} : std::vector<int>{});
        engine::DestroyImmediate(m->gameObject());
        // The best number would carry over into the next case. The object is dropped first, then
        // its stored value, and a new one is made last so that it finds nothing stored.
        AchiveData::Discard();
        engine::PlayerPrefs::DeleteKey(AchiveData::GetLocalKey(3));
        AchiveData::Initialize();
    }
}

// Seeded runs of whole moves; every merge and every drop is checked against the board before it.
TEST_F(Game1Test, SeededMovesKeepEveryStepConsistent) {
    // Without this StartNewGame would deal the fixed board for every seed.
    GuideDone();
    int hearts = 0;
    for (uint32_t seed : {3u, 11u, 2024u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        Game1DataLoader* m = OpenModel();
        m->StartNewGame();
        ChainDriver drive(m);
        int score = m->Score();
        drive.onDelete = [&](const std::vector<int>& list, int index) {
            // The event comes after the model has changed its board, so the check needs the copy
            // the driver took just before the call.
            const Board& pre = drive.before();
            const int v = pre[index / 5][index % 5];
            const int n = static_cast<int>(list.size());
            ASSERT_GE(n, 3);
            EXPECT_EQ(std::set<int>(list.begin(), list.end()), FloodFill(pre, index));
            for (int i = 0; i < 25; ++i) {
                const bool inGroup = std::find(list.begin(), list.end(), i) != list.end();
                // The whole board is compared, so a change outside the group is noticed as well.
                const int expected = i == index ? v + 1 : inGroup ? 0 : pre[i / 5][i % 5];
                EXPECT_EQ(m->GetNumber(i), expected) << "cell " << i;
            }
            // The sum is kept here move by move and does not read the model, so one wrong merge
            // shows at once. Six cells of 2 give 10 * 2 * 5 = 100.
            score += 10 * v * (n - 1);
            EXPECT_EQ(m->Score(), score);
            EXPECT_EQ(m->MaxScore(), GM::GetInstance().GetScoreRecord(1));
            ExpectSaved(*m);
        };
        drive.onDrop = [&](const std::vector<sDropData>& drops, const std::vector<int>& news) {
            const Board& pre = drive.before();
            std::vector<sDropData> expectedDrops;
            std::vector<int> expectedNews;
            for (int c = 0; c < 5; ++c) {
                // k is the next free row from the bottom. A column holding 1, 0, 3, 1, 5 keeps its
                // 1, moves rows 2, 3 and 4 down to 1, 2 and 3, and leaves row 4 to be filled. A
                // cell that is already in place is no drop.
                int k = 0;
                for (int r = 0; r < 5; ++r) {
                    if (pre[r][c] == 0) continue;
                    EXPECT_EQ(m->GetNumber(k, c), pre[r][c]);
                    if (r != k) expectedDrops.emplace_back(r * 5 + c, k * 5 + c);
                    ++k;
                }
                for (int r = k; r < 5; ++r) expectedNews.push_back(r * 5 + c);
            }
            EXPECT_EQ(drops, expectedDrops);
            EXPECT_EQ(news, expectedNews);
            for (int cell : news) EXPECT_TRUE(m->GetNumber(cell) >= 1 && m->GetNumber(cell) <= 5);
            ExpectSaved(*m);
        };
        // The counts go on from seed to seed, so each run is measured from where it began.
        const int mergesBefore = Achive(2);
        for (int move = 0; move < 150; ++move) {
            // An empty queue would end the run before its 150 moves, so it is filled up again.
            if (m->IsGameOver()) m->FillLife(false);
            drive.Move(ChooseCell(m));
            ASSERT_TRUE(drive.pending.empty());
            EXPECT_FALSE(HasGroupOfThree(m->Map()));
            EXPECT_FALSE(m->IsPlaying());
            EXPECT_EQ(m->HeartIndex(), -1);
            // last is still 'H' when no merge or drop followed the heart. The unsaved 1 is taken
            // off for the comparison and put back, so the run goes on from the true board.
            if (drive.last == 'H') {
                // A heart that ended the chain leaves its +1 to the next save.
                m->AddNumber(drive.hearts.back(), -1);
                ExpectSaved(*m);
                m->AddNumber(drive.hearts.back(), 1);
            } else {
                ExpectSaved(*m);
            }
            // Later moves would build on a board that is already wrong and bury the first failure
            // in messages.
            if (HasFailure()) return;
        }
        hearts += static_cast<int>(drive.hearts.size());
        int merged = 0;
        // The cell that takes the merge is not counted: a group of six adds five.
        for (auto& [list, index] : drive.deletes) merged += static_cast<int>(list.size()) - 1;
        EXPECT_GT(drive.deletes.size(), 30u);
        EXPECT_EQ(Achive(2) - mergesBefore, merged);
        // The model goes before its driver. The driver's destructor sees through its reference
        // that the model is gone and does not touch it.
        engine::DestroyImmediate(m->gameObject());
    }
    // Makes sure that the heart branch above was really taken in at least one of the runs.
    EXPECT_GT(hearts, 0);
}

// The saved line may be shorter than five slots; the missing ones read as 0. Lives leave from the
// front, and taking from an empty queue gives 0 without an error. AddLife returns the slot it
// filled, here 0, or -1 when the queue is full.
TEST_F(Game1Test, QueueTakesFromTheFrontAndRefillsTheFirstEmptySlot) {
    StoreRun(kFirstBoardLine, "3,-2");
    Game1DataLoader* m = OpenModel();
    EXPECT_EQ(LifeLine(*m), "3,-2,0,0,0");
    EXPECT_EQ(m->GetBlood(), 3);
    EXPECT_EQ(m->GetBlood(), -2);
    EXPECT_TRUE(m->IsGameOver());
    EXPECT_EQ(m->GetBlood(), 0);
    EXPECT_EQ(LifeLine(*m), "0,0,0,0,0");
    EXPECT_EQ(m->AddLife(), 0);
    m->FillLife(true);
    EXPECT_EQ(m->AddLife(), -1);
    EXPECT_EQ(LifeLine(*m), "1,1,1,1,1");
    // Without the flag the lives are not fixed to 1; they may be negative, but never 0, since 0
    // marks an empty slot.
    m->FillLife(false);
    for (int v : m->BloodList()) EXPECT_NE(v, 0);
    ExpectSaved(*m);
}

TEST_F(Game1Test, HeartGoesToTheSmallestCellWithoutSaving) {
    uint32_t heartSeed = 0;
    // Looks for a seed whose first draw is 97 or more, which lets a heart appear. Seed 0 cannot be
    // the answer, as 0 stands for not found.
    for (uint32_t s = 0; s < 1000 && !heartSeed; ++s) {
        engine::Random::InitState(s);
        if (engine::Random::Range(1, 100) >= 97) heartSeed = s;
    }
    ASSERT_NE(heartSeed, 0u);
    Game1DataLoader* m = OpenModel();
    FillWithoutGroups(m);
    // Cell 0 holds a 1 in the filled pattern and would be the lowest match; with a 3 there, cell 7
    // is next.
    m->setNumber(0, 3);
    const std::string saved = GM::GetInstance().GetSavedGameMap();
    int placed = 0;
    std::vector<int> used;
    m->OnRandomHeartHandle = [&placed] { ++placed; };
    m->OnUseHeartHandle = [&used](int cell) { used.push_back(cell); };

    // With no heart on the board the call does nothing.
    m->UseHeart();
    EXPECT_TRUE(used.empty());
    // The generator is set back to the found seed, so that the model's next draw is the one that
    // succeeds.
    engine::Random::InitState(heartSeed);
    m->OnRandomHeart(14);
    EXPECT_EQ(m->HeartIndex(), 14);
    // One heart at a time: the second call leaves the first one at 14 and raises no event.
    m->OnRandomHeart(3);
    EXPECT_EQ(m->HeartIndex(), 14);
    EXPECT_EQ(placed, 1);

    m->UseHeart();  // 7, 14, 16 and 23 hold the 1s; the lowest cell takes it
    EXPECT_EQ(used, std::vector<int>{7});
    EXPECT_EQ(m->GetNumber(7), 2);
    // The model does not clear the heart itself. That is left to whoever shows it, as the driver
    // does with SetHeartIndex(-1).
    EXPECT_EQ(m->HeartIndex(), 14);
    EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), saved);
}

// The bomb is free, the hammer costs 200 (250 leaves 50) and the star 300, with 299 as the nearest
// refusal. A refused use clears nothing, costs nothing and is not counted. The hammer lists its
// row first and then the column without the shared cell 12.
TEST_F(Game1Test, PropsClearTheirCellsAndChargeOnlyWhenTheGemsSuffice) {
    struct Case {
        const char* name;
        int prop, cell, gems;
        std::vector<int> cleared;
        int gemsAfter;
    } cases[] = {
        {"bomb", 1, 7, 0, {7}, 0},
        {"hammer: row then column", 2, 12, 250, {10, 11, 12, 13, 14, 2, 7, 17, 22}, 50},
        {"star: every 4, column by column", 3, 21, 300, {0, 21, 8}, 0},
        {"hammer short of gems", 2, 12, 150, {}, 150},
        {"star short of gems", 3, 21, 299, {}, 299},
        {"no prop selected", 0, 12, 500, {}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GM& gm = GM::GetInstance();
        // Spends whatever is left from the case before, so the balance is exactly what this case
        // names.
        gm.ConsumeGEM(gm.Diamond());
        gm.AddDiamond(c.gems, false);
        gm.SetSavedGameID(0);
        Game1DataLoader* m = OpenModel();
        m->SetCurPropId(c.prop);
        const int uses = Achive(4);
        EXPECT_EQ(m->Use(c.cell), c.cleared);
        EXPECT_EQ(gm.Diamond(), c.gemsAfter);
        EXPECT_EQ(Achive(4), uses + (c.cleared.empty() ? 0 : 1));
        for (int i = 0; i < 25; ++i) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), i) != c.cleared.end();
            // The first board has no empty cell, so a zero afterwards can come from the prop
            // alone, and the test works in both directions.
            EXPECT_EQ(m->GetNumber(i) == 0, cleared) << "cell " << i;
        }
        ExpectSaved(*m);
        engine::DestroyImmediate(m->gameObject());
    }
}

// Both are left set on purpose before the new deal: neither a chosen prop nor a heart position may
// carry over to a board it was not meant for.
TEST_F(Game1Test, StartNewGameClearsTheSelectedPropAndTheHeart) {
    Game1DataLoader* m = OpenModel();
    m->SetCurPropId(3);
    m->SetHeartIndex(4);
    m->StartNewGame();
    EXPECT_EQ(m->CurPropId(), 0);
    EXPECT_EQ(m->HeartIndex(), -1);
}

// With no hook set the call does nothing. A set hook runs once per call, and an exception from it
// is caught and logged, so a failing credit cannot break off the game.
TEST_F(Game1Test, TokenMomentIsGuardedAndCreditsNothingWithoutAWallet) {
    Game1DataLoader::CallSetTokenDef();
    int credits = 0;
    Game1DataLoader::SetTokenDefHook = [&credits] { ++credits; };
    Game1DataLoader::CallSetTokenDef();
    EXPECT_EQ(credits, 1);
    Game1DataLoader::SetTokenDefHook = [] { throw std::runtime_error("wallet gone"); };
    EXPECT_NO_THROW(Game1DataLoader::CallSetTokenDef());
    EXPECT_TRUE(harness.Logged("token credit failed: wallet gone"));
}

}  // namespace
