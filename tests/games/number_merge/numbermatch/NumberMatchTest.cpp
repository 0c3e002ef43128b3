// The number-match board in its own scene, played with scripted taps: the fill cycle, a tap's
// flight, a line and a corner clearing, and the two races of a tap during a flight.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/input/scripted_input.h"
#include "engine/render/display.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/tween/tweens.h"
#include "games/number_merge/numbermatch/Game.h"
#include "games/number_merge/numbermatch/NumberControl.h"
#include "games/number_merge/numbermatch/NumberObj.h"
#include "tests/games/number_merge/ScreenFixture.h"

namespace {

using Digit = NumberControl::NmberDigit;
// Rows of five numbers, the top row (y 4) first.
using Picture = std::array<std::array<int, 5>, 5>;

// No two neighbours equal: nothing clears.
constexpr Picture kQuiet = {{
    {4, 5, 1, 2, 3},
    {2, 3, 4, 5, 1},
    {5, 1, 2, 3, 4},
    {3, 4, 5, 1, 2},
    {1, 2, 3, 4, 5},
}};

class NumberMatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene("NumberMatch"));
        harness.Step();
        game = engine::FindObjectOfType<Game>();
        ASSERT_TRUE(game);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        display.reset();
    }

    bool Settled() const {
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) {
                NumberObj* tile = game->At(x, y);
                if (!tile || tile->Type() != Game::NumType::NORMAL || engine::Tweens::IsTweening(tile->gameObject()))
                    return false;
                if (game->MatchNumber(tile, x, y)) return false;
            }
        return !game->IsFlying();
    }
    void Settle() {
        for (int i = 0; i < 60 * 30 && !Settled(); ++i) harness.Step();
        ASSERT_TRUE(Settled());
        harness.StepSeconds(0.3f);  // a clear of the settled board's last step would show here
        ASSERT_TRUE(Settled());
    }
    static int Number(const NumberObj* tile) { return tile->NumberComponent()->GetNumber(); }
    int At(int x, int y) const { return Number(game->At(x, y)); }
    void Paint(const Picture& picture) {
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                game->At(x, y)->NumberComponent()->SetNumber(NumberControl::DigitOf(picture[4 - y][x]));
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) ASSERT_FALSE(game->MatchNumber(game->At(x, y), x, y)) << x << "," << y;
    }
    void FirstAdds(Digit digit) { game->Queue().front()->NumberComponent()->SetNumber(digit); }
    void Tap(int x, int y) {
        engine::ScriptedInput in;
        in.Tap(game->At(x, y)->transform()->position().xy());
        harness.Step(3);
    }
    // The queue holds `count` tiles, each on its anchor, the first at twice its scale.
    void ExpectQueue(size_t count) {
        ASSERT_EQ(game->Queue().size(), count);
        for (size_t i = 0; i < count; ++i) {
            NumberObj* tile = game->Queue()[i].get();
            ASSERT_TRUE(tile);
            engine::GameObject* anchor = tile->gameObject()->parent()->Find("item" + std::to_string(i + 1));
            EXPECT_EQ(tile->transform()->localPosition(), anchor->transform()->localPosition()) << i;
            EXPECT_FLOAT_EQ(tile->transform()->localScale.x, tile->RestScale().x * (i == 0 ? 2 : 1)) << i;
        }
    }

    engine::testing::Harness harness;
    Game* game = nullptr;
    std::unique_ptr<engine::Display> display;
};

TEST_F(NumberMatchTest, TheFillCycleDropsTilesInFromAboveUntilTheBoardIsFullAndQuiet) {
    harness.StepSeconds(0.25f);  // the first step: a new tile above each column, sliding into row 4
    for (int x = 0; x < 5; ++x) {
        NumberObj* fresh = game->At(x, 4);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->Type(), Game::NumType::NORMAL);
        EXPECT_EQ(fresh->Y(), 4);
        EXPECT_GT(fresh->transform()->localPosition().y, Game::GetNumPos(x, 4).y);
        EXPECT_GE(Number(fresh), 1);
        EXPECT_LE(Number(fresh), 5);
        EXPECT_EQ(game->At(x, 3)->Type(), Game::NumType::EMPTY);
    }
    Settle();
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            NumberObj* tile = game->At(x, y);
            EXPECT_EQ(tile->X(), x);
            EXPECT_EQ(tile->Y(), y);
            EXPECT_EQ(tile->transform()->localPosition(), Game::GetNumPos(x, y));
        }
    ExpectQueue(5);
}

TEST_F(NumberMatchTest, ATapFliesTheFirstPlusTileOntoTheTileAndAddsItUpToTwenty) {
    Settle();
    Picture board = kQuiet;
    board[2][2] = 19;
    Paint(board);
    FirstAdds(Digit::ADD_THREE);
    engine::Ref<NumberObj> first(game->Queue().front().get());
    Tap(2, 2);
    EXPECT_TRUE(game->IsFlying());
    harness.StepSeconds(0.15f);
    const engine::Vector3 midway = first->transform()->position();
    EXPECT_NE(midway, game->At(2, 2)->transform()->position());
    harness.StepSeconds(0.25f);
    EXPECT_FALSE(game->IsFlying());
    EXPECT_EQ(At(2, 2), 20);
    ExpectQueue(4);
    harness.Step();
    EXPECT_FALSE(first);  // the spent "+3" is gone from the scene
}

TEST_F(NumberMatchTest, ALineOfThreeClearsRefillsAndGivesAPlusTileBack) {
    Settle();
    Picture board = kQuiet;
    board[4] = {2, 1, 2, 4, 5};  // a tap of +1 on the 1 makes 2 2 2
    Paint(board);
    FirstAdds(Digit::ADD_ONE);
    std::array<engine::Ref<NumberObj>, 3> line{game->At(0, 0), game->At(1, 0), game->At(2, 0)};
    Tap(1, 0);
    harness.StepSeconds(0.7f);
    for (auto& tile : line) EXPECT_FALSE(tile);
    ExpectQueue(5);
    EXPECT_EQ(game->ClearTimes(), 1);
    EXPECT_EQ(At(3, 0), 4);  // the rest of the row stays
    Settle();
    ExpectQueue(5);  // never more than five
}

TEST_F(NumberMatchTest, ACornerOfARowAndAColumnNeighbourClears) {
    Settle();
    Picture board = kQuiet;
    board[3][2] = 3;  // (2, 1)
    board[4][2] = 1;  // (2, 0)
    Paint(board);
    FirstAdds(Digit::ADD_ONE);
    // (2, 2) holds 2; +1 makes it 3 beside the 3 on its right and above the 3 below it.
    std::array<engine::Ref<NumberObj>, 3> corner{game->At(2, 2), game->At(3, 2), game->At(2, 1)};
    engine::Ref<NumberObj> left(game->At(1, 2)), above(game->At(2, 3));
    Tap(2, 2);
    harness.StepSeconds(0.7f);
    for (auto& tile : corner) EXPECT_FALSE(tile);
    EXPECT_TRUE(left);
    EXPECT_TRUE(above);
}

TEST_F(NumberMatchTest, ASecondTapDuringAFlightSpendsNothing) {
    Settle();
    Paint(kQuiet);
    const int before = At(4, 4);
    Tap(0, 0);
    Tap(4, 4);
    harness.StepSeconds(0.5f);
    EXPECT_EQ(At(4, 4), before);
    ExpectQueue(4);
}

TEST_F(NumberMatchTest, AFlightOntoATileThatClearsMeanwhileGoesBackToTheQueue) {
    Settle();
    Paint(kQuiet);
    NumberObj* first = game->Queue().front().get();
    Tap(2, 2);
    // While the "+n" flies, the tile joins a line (as a falling tile would make one) and clears.
    game->At(1, 2)->NumberComponent()->SetNumber(NumberControl::DigitOf(At(2, 2)));
    game->At(3, 2)->NumberComponent()->SetNumber(NumberControl::DigitOf(At(2, 2)));
    harness.StepSeconds(0.6f);
    EXPECT_FALSE(game->IsFlying());
    ExpectQueue(5);
    EXPECT_EQ(game->Queue().front().get(), first);
}

TEST_F(NumberMatchTest, TheBoardIsDrawnWithItsQueue) {
    std::string error;
    display = OpenHeadlessDisplay(error);
    ASSERT_TRUE(display) << error;
    Settle();
    Tap(2, 2);
    harness.StepSeconds(0.12f);
    display->Render();
    EXPECT_TRUE(display->Screenshot(PicturesFolder() / "number_match.png"));
}

}  // namespace
