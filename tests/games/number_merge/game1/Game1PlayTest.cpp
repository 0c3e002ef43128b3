// Game 1 played through its screen with scripted pointer input on seeded boards: moves, merges and
// chains, the heart, the end of a run and the first-run guide.
#include "tests/games/number_merge/game1/Game1ScreenFixture.h"

#include "engine/ui/graphic.h"
#include "games/number_merge/dialogs/Finish.h"

namespace {

// Row 0 holds 2,2,1: a +1 on cell 2 makes three in a row, merged into cell 2.
const char* kThreeInARow = "2,2,1,4,5,3,4,5,1,2,5,1,2,3,4,2,3,4,5,1,4,5,1,2,3";
// With the random source seeded 1234 before the move, +1 on cell 0 chains 5 merges, on cell 12 seven.
const char* kChainBoard = "1,2,2,3,2,1,3,3,2,3,2,2,1,3,2,1,1,2,3,1,2,3,3,2,1";
// The refill after a merge is random, so the length of a chain depends on the seed. Set it after
// Open() and right before the move: a draw in between would shift the sequence and change the
// merge counts expected below.
constexpr uint32_t kChainSeed = 1234;

// A seed whose first draw places a heart at the next merge (3 chances in 99).
uint32_t HeartSeed() {
    for (uint32_t seed = 1;; ++seed) {
        engine::Random::InitState(seed);
        // Range leaves out its upper bound, so the draw is 1 to 99 and 97, 98 and 99 pass. The
        // test draw has used up the number that matters, so the caller must call InitState again
        // with the returned seed.
        if (engine::Random::Range(1, 100) >= 97) return seed;
    }
}

TEST_F(Game1ScreenTest, TapPlaysTheFrontLifeOntoTheCell) {
    GuideDone();
    StoreRun(kQuietBoard, "1,-1,2,0,0");
    Open();
    TapCell(6);
    EXPECT_EQ(model->GetNumber(6), 5);
    // The front life is taken and the others move up one slot. Without a merge nothing is drawn to
    // fill the end of the queue.
    EXPECT_EQ(model->BloodList(), (std::array<int, 5>{-1, 2, 0, 0, 0}));
    ExpectViewsMatchModel();
    ASSERT_TRUE(manager->LifeTile(0));
    EXPECT_EQ(manager->LifeTile(0)->Number(), -1);
    // A slot holding 0 has no tile at all.
    EXPECT_FALSE(manager->LifeTile(2));
    EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Board());
}

TEST_F(Game1ScreenTest, DragPlaysTheFrontLifeOntoTheCellUnderTheTile) {
    GuideDone();
    StoreRun(kQuietBoard, "-2,1,0,0,0");
    Open();
    DragToCell(7);
    EXPECT_EQ(model->GetNumber(7), 3);  // 5 - 2
    EXPECT_EQ(model->BloodList()[0], 1);
    ExpectViewsMatchModel();
}

TEST_F(Game1ScreenTest, ATileReleasedOffTheBoardOrTappedGoesBackToItsSlot) {
    GuideDone();
    StoreRun(kQuietBoard, "1,1,0,0,0");
    Open();
    const engine::Vector2 home = FrontTile();
    engine::ScriptedInput in;
    in.Press(home).DragTo({home.x + 200, home.y - 20}, 6).Release();
    Play(in, 1);
    EXPECT_NEAR(FrontTile().x, home.x, 0.5f);
    EXPECT_NEAR(FrontTile().y, home.y, 0.5f);
    in.Tap(home);
    Play(in, 1);
    EXPECT_EQ(Board(), kQuietBoard);
    // Slot 1 is the telling one: had a life been spent, the queue 1,1,0,0,0 would now be
    // 1,0,0,0,0, while slot 0 would read 1 either way.
    EXPECT_EQ(model->BloodList()[1], 1);
    EXPECT_NEAR(manager->LifeTile(0)->transform()->localScale.x, 1.15f, 0.01f);
}

TEST_F(Game1ScreenTest, ThreeInARowMergesTheFarCellFirst) {
    GuideDone();
    StoreRun(kThreeInARow, "1,1,1,1,1");
    Open();
    // Held from before the tap, so that the same two blocks are followed while the merge takes
    // them off their cells.
    engine::Ref<G1Block> far(manager->BlockAt(0)), middle(manager->BlockAt(1));
    const float x0 = Cell(0).x, x1 = Cell(1).x, x2 = Cell(2).x;
    bool merged = false;
    model->DoDeleteHandle += {this, "test", [&](const std::vector<int>& list, int index) {
                                  merged = true;
                                  EXPECT_EQ(index, 2);
                                  // The target cell comes first, then the others from near to far.
                                  EXPECT_EQ(list, (std::vector<int>{2, 1, 0}));
                              }};
    engine::Random::InitState(kChainSeed);
    engine::ScriptedInput in;
    in.Tap(Cell(2));
    // Stops on the very frame the merge is announced, since the timings below count from there.
    for (int i = 0; i < 60 && !merged; ++i) harness.Step();
    ASSERT_TRUE(merged);
    harness.Step(3);  // 0.05 s into the merge
    EXPECT_GT(far->transform()->position().x, x0 + 5);
    // The far block is already on its way while the middle one still waits. It starts later, as
    // the check six frames on shows.
    EXPECT_NEAR(middle->transform()->position().x, x1, 0.5f);
    harness.Step(6);  // 0.15 s
    EXPECT_GT(middle->transform()->position().x, x1 + 5);
    EXPECT_LT(middle->transform()->position().x, x2 - 5);
    Settle();
    EXPECT_EQ(model->Score(), 40);
    // The life makes cell 2 a 2 (1 + 1), and the merged 2s leave a 3 there.
    EXPECT_EQ(model->GetNumber(2), 3);
    EXPECT_EQ(GM::GetInstance().GetScore(1), 40);
    ExpectViewsMatchModel();
    EXPECT_NE(model->BloodList()[4], 0);  // the merge refilled the slot the move emptied
    ASSERT_TRUE(manager->LifeTile(4));
    EXPECT_EQ(manager->LifeTile(4)->Number(), model->BloodList()[4]);
    // The handler is found by its owner and key, so the function passed here can be empty. It must
    // go before the test returns, because it refers to local variables.
    model->DoDeleteHandle -= {this, "test", {}};
}

// One seeded chain: the cell to tap, the merges it must cause and the tokens it must earn. Tokens
// start at the fifth merge, one for each merge from there: 5 merges give 1 and 7 give 3.
struct ChainCase {
    int cell;
    int merges;
    int tokens;
};

class Game1ChainTest : public Game1ScreenTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Game1ChainTest, LongChainsShowTheBannerFromTheSecondMergeAndCreditFromTheFifth) {
    const ChainCase c = GetParam();
    GuideDone();
    StoreRun(kChainBoard, "1,1,1,1,1");
    Open();
    int merges = 0;
    model->DoDeleteHandle += {this, "count", [&](const std::vector<int>&, int) { ++merges; }};
    std::vector<std::string> banners;
    engine::Image* banner = screen->Find("img_double")->GetComponent<engine::Image>();
    engine::Text* count = screen->Find("img_double/txt")->GetComponent<engine::Text>();
    engine::Random::InitState(kChainSeed);
    engine::ScriptedInput in;
    in.Tap(Cell(c.cell));
    for (int i = 0; i < 900; ++i) {
        harness.Step();
        // The banner stays up for many frames, so its text is noted only when it differs from the
        // last one noted.
        if (banner->gameObject()->activeSelf() && (banners.empty() || banners.back() != count->text))
            banners.push_back(count->text);
        // The first 60 frames do not count as the end, because the tap may not have started the
        // move yet. A heart still waiting (index other than -1) also keeps the chain open.
        if (i > 60 && !model->IsPlaying() && model->HeartIndex() == -1) break;
    }
    EXPECT_EQ(merges, c.merges);
    EXPECT_EQ(tokens, c.tokens);
    std::vector<std::string> expected;
    // The first merge shows no banner, so a chain of 5 must show 2, 3, 4, 5.
    for (int n = 2; n <= c.merges; ++n) expected.push_back(std::to_string(n));
    EXPECT_EQ(banners, expected);
    ExpectViewsMatchModel();
    EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Board());
    model->DoDeleteHandle -= {this, "count", {}};
}

INSTANTIATE_TEST_SUITE_P(Chains, Game1ChainTest, ::testing::Values(ChainCase{0, 5, 1}, ChainCase{12, 7, 3}));

TEST_F(Game1ScreenTest, AnEmptiedCellLetsItsColumnFallAndRefills) {
    GuideDone();
    StoreRun(kQuietBoard, "-1,1,0,0,0");
    Open();
    TapCell(5);  // 3 - 1 = 2: nothing
    TapCell(0);  // 1 + 1 = 2, with cells 1 (2) and 5 (2): a merge into cell 0
    ExpectViewsMatchModel();
    // An emptied cell reads 0, so one left here would mean that the fall or the refill missed it.
    for (int i = 0; i < Game1DataLoader::kCellCount; ++i) EXPECT_GT(model->GetNumber(i), 0);
}

TEST_F(Game1ScreenTest, TheHeartLandsOnTheSmallestCellWhenTheChainEnds) {
    GuideDone();
    StoreRun(kThreeInARow, "1,1,1,1,1");
    Open();
    FakeGameHost host;
    engine::GameObject* heart = screen->Find("heart_layer/img_heart");
    engine::Random::InitState(HeartSeed());
    engine::ScriptedInput in;
    in.Tap(Cell(2));
    for (int i = 0; i < 60 && model->HeartIndex() == -1; ++i) harness.Step();
    // The heart is first placed on the cell the group merged into, and moves to its target only
    // when the chain is over.
    ASSERT_EQ(model->HeartIndex(), 2);
    harness.Step(40);
    EXPECT_TRUE(heart->activeSelf());
    EXPECT_NEAR(heart->transform()->localPosition().x, G1Block::CellPosition(2).x, 0.5f);

    // While it is pending, input and the pause dialog wait.
    model->OnClickReturnHandle(&host);
    EXPECT_FALSE(TopDialog());
    int hearts = 0, target = -1;
    // This handler is a single function and not a list, so replacing it would cut off the game's
    // own reaction. The old one is kept and called last, after the board has been checked.
    auto previous = model->OnUseHeartHandle;
    model->OnUseHeartHandle = [&](int cell) {
        ++hearts;
        target = cell;
        // The heart has already added its 1 when this runs, so the old value is one less. If the
        // cell now holds 2 it held 1, and no cell may be below 1.
        const int was = model->GetNumber(cell) - 1;
        for (int i = 0; i < Game1DataLoader::kCellCount; ++i) EXPECT_GE(model->GetNumber(i), was) << i;
        previous(cell);
    };
    Settle(8);
    EXPECT_EQ(model->HeartIndex(), -1);
    EXPECT_FALSE(heart->activeSelf());
    ASSERT_GE(hearts, 1);
    ASSERT_GE(target, 0);
    ExpectViewsMatchModel();
}

TEST_F(Game1ScreenTest, TheLastLifeWithoutAMergeEndsTheRunAfterItsLanding) {
    GuideDone();
    StoreRun(kQuietBoard, "1,0,0,0,0", 500);
    Open();
    TapCell(6);
    ASSERT_TRUE(TopDialog());
    Finish* finish = TopDialog()->GetComponent<Finish>();
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->Number(), 6);  // the largest number on the board
    EXPECT_EQ(model->FinishCount(), 1);
    // Id 0 means that no run is stored, so a finished run cannot be resumed.
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(GM::GetInstance().GetScore(1), 0);
    EXPECT_TRUE(DialogManager::Instance()->isIgnoreBack());
}

TEST_F(Game1ScreenTest, TheLastLifeThatMergesRefillsAndTheRunGoesOn) {
    GuideDone();
    StoreRun(kThreeInARow, "1,0,0,0,0");
    Open();
    engine::Random::InitState(kChainSeed);
    TapCell(2);
    EXPECT_FALSE(TopDialog());
    // The queue was empty after the move, so this life can only come from the merge, which is what
    // keeps the run alive.
    EXPECT_NE(model->BloodList()[0], 0);
    ASSERT_TRUE(manager->LifeTile(0));
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 1);
}

}  // namespace

namespace {

TEST_F(Game1ScreenTest, ARunLeftMidGameIsTheRunFoundOnTheNextStart) {
    GuideDone();
    StoreRun(kQuietBoard, "1,-1,2,0,0", 120);
    Open();
    TapCell(6);
    // Copied now because the model goes away with the screen.
    const std::string board = Board();
    const auto lives = model->BloodList();
    engine::Destroy(screen);
    harness.Step(2);
    Open();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(model->BloodList(), lives);
    EXPECT_EQ(model->Score(), 120);
    ExpectViewsMatchModel();
    EXPECT_EQ(manager->LifeTile(0)->Number(), -1);
}

}  // namespace
