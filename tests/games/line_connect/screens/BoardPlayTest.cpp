// Playing game-3 levels on the board screen with the pointer.
#include "BoardScreenTest.h"

#include <cmath>

#include "foundation/dialogs/Pause.h"

namespace {

class BoardPlayTest : public BoardScreenTest {};

TEST_F(BoardPlayTest, TheGuideLevelIsDrawnStageByStageAlongTheFinger) {
    ASSERT_TRUE(Start(30001));
    ASSERT_EQ(view->Boards().size(), 25u);
    ASSERT_EQ(view->Maps().size(), 25u);
    engine::GameObject* finger = view->guide_finger.get();
    const int firstCells[] = {19, 16, 13, 12};
    for (int stage = 0; stage < 4; ++stage) {
        ASSERT_EQ(model->Mask_isInGuide(), stage);
        EXPECT_TRUE(finger->activeSelf());
        // The finger walks the stage's path from its first cell.
        EXPECT_LT(engine::Vector3::Distance(finger->transform()->localPosition(), view->GetBlockPosition(firstCells[stage])), 60.f);
        // A press outside the stage's cells draws nothing.
        Draw({stage == 0 ? 0 : 19, 20});
        EXPECT_EQ(view->IsDragTarget(), -1);
        Draw(kGuideStrokes[stage]);
    }
    EXPECT_EQ(Lines(), "4:12-17-18 3:13-14-9-4-3-2-1-0-5-10 2:16-11-6-7-8 1:19-24-23-22-21-20-15");
    EXPECT_FALSE(finger->activeSelf());
    EXPECT_FALSE(view->IsCanClick());
    // Every background took its line's colour and both ends of every line show a star.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(view->Boards()[i]->Color(), model->GetNode(i)->color) << i;
    for (int end : {15, 19, 8, 16, 10, 13, 12, 18}) EXPECT_TRUE(view->Maps()[end]->StarShown()) << end;
    harness.StepSeconds(1.3f);
    ASSERT_NE(WinDialog(), nullptr);
    EXPECT_EQ(WinDialog()->Level(), 30001);
}

TEST_F(BoardPlayTest, ATenByTenLevelIsWonFromItsStoredSolution) {
    const int level = FirstLevelOfSize(10);
    ASSERT_NE(level, 0);
    ASSERT_TRUE(Start(level));
    ASSERT_EQ(view->Boards().size(), 100u);
    // Cells are 56.5 units square and sit in the board's grid.
    EXPECT_FLOAT_EQ(view->Boards()[0]->Width(), 56.5f);
    EXPECT_EQ(view->Boards()[99]->transform()->anchoredPosition, engine::Vector2(9 * 56.5f + 28.25f - 282, 281 - 9 * 56.5f - 28.25f));
    for (int color = 1; color <= model->Map_config().Target; ++color) Draw(Solution(color));
    EXPECT_FALSE(view->IsCanClick());
    harness.StepSeconds(2.3f);
    ASSERT_NE(WinDialog(), nullptr);
    EXPECT_EQ(WinDialog()->Level(), level);
    EXPECT_TRUE(model->Mask_isVictory());
}

// Level 30002, 5 x 5: colour 1 fills the top row (0-4); colour 2 runs 5-6-11-16-17-18-23-24;
// colour 4 runs 10-15-20-21-22.
TEST_F(BoardPlayTest, ADragAcrossAnotherLineCutsIt) {
    ASSERT_TRUE(Start(30002));
    Draw({0, 1, 2, 3, 4});
    EXPECT_EQ(Lines(), "1:0-1-2-3-4");
    Draw({5, 6, 1, 2});
    EXPECT_EQ(Lines(), "2:5-6-1-2");
    EXPECT_EQ(Pieces(), (std::vector<int>{1, 6, 2}));
    // The piece the line took over shows its new colour; the cut cells lost theirs.
    EXPECT_EQ(view->Blocks()[0]->Color(), 2);
    EXPECT_EQ(view->Boards()[3]->Color(), 0);
    EXPECT_FALSE(view->Maps()[4]->StarShown());
}

TEST_F(BoardPlayTest, AReleaseBesideThePartnerEndLinksIt) {
    ASSERT_TRUE(Start(30002));
    Draw({10, 15, 20, 21}, false);
    EXPECT_EQ(Lines(), "4:10-15-20-21");
    EXPECT_FALSE(view->Maps()[22]->StarShown());
    input.Release();
    Play();
    EXPECT_EQ(Lines(), "4:10-15-20-21-22");
    EXPECT_TRUE(view->Maps()[10]->StarShown());
    EXPECT_TRUE(view->Maps()[22]->StarShown());
    EXPECT_EQ(Pieces(), (std::vector<int>{15, 20, 21, 22}));
}

TEST_F(BoardPlayTest, AHoldWithoutAPressOnALineDrawsNothing) {
    ASSERT_TRUE(Start(30002));
    // A press on an empty cell, and then a press off the board.
    Draw({6, 11, 16});
    Draw({10});
    input.Press(At(10) + engine::Vector2(0, 400)).DragTo(At(15)).DragTo(At(20)).Release();
    Play();
    EXPECT_EQ(Lines(), "");
    EXPECT_TRUE(view->Blocks().empty());
}

TEST_F(BoardPlayTest, RemovedLinePiecesAreReusedOldestFirst) {
    ASSERT_TRUE(Start(30002));
    Draw({10, 15, 20});
    const std::vector<engine::Ref<G3Line>> drawn = view->Blocks();
    // Pressing the end point erases its colour: the pieces go to the pool in board order.
    Draw({10});
    ASSERT_EQ(view->Recovery().size(), 2u);
    EXPECT_TRUE(view->Blocks().empty());
    EXPECT_FALSE(drawn[0]->gameObject()->activeSelf());
    Draw({10, 15});
    ASSERT_EQ(view->Blocks().size(), 1u);
    EXPECT_EQ(view->Blocks()[0], drawn[0]);
    EXPECT_TRUE(view->Blocks()[0]->gameObject()->activeSelf());
    EXPECT_EQ(view->Recovery().size(), 1u);
}

TEST_F(BoardPlayTest, TheHintLaysALineForItsPrice) {
    ASSERT_TRUE(Start(30002));
    SetGems(150);
    Tap("Canvas/content/G00301/hint");
    EXPECT_EQ(GM::GetInstance().Diamond(), 50);
    EXPECT_EQ(Lines(), "1:0-1-2-3-4");
    EXPECT_EQ(Pieces(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(pages.empty());
    // Short of gems the hint sends the player to the shop and changes nothing.
    SetGems(99);
    Tap("Canvas/content/G00301/hint");
    EXPECT_EQ(pages, (std::vector<std::string>{"shop 0"}));
    EXPECT_EQ(GM::GetInstance().Diamond(), 99);
    EXPECT_EQ(Lines(), "1:0-1-2-3-4");
}

// The pause dialog's Continue button lies over end point 24 of the board.
TEST_F(BoardPlayTest, PressingThePauseDialogOverTheBoardLeavesTheBoardAlone) {
    ASSERT_TRUE(Start(30002));
    Draw(Solution(2));
    ASSERT_EQ(Lines(), "2:5-6-11-16-17-18-23-24");
    model->OnClickReturnHandle(&host);
    harness.StepSeconds(0.5f);
    engine::Vector2 button;
    ASSERT_TRUE(engine::ScriptedInput::FindTarget("Canvas/DialogLayer/mask/pause/continue", button));
    ASSERT_LT(std::abs(button.x - At(24).x), 56.f);
    ASSERT_LT(std::abs(button.y - At(24).y), 56.f);
    Tap(button);
    EXPECT_FALSE(DialogManager::Instance()->IsShow() &&
                 DialogManager::Instance()->Top()->GetComponent<Pause>() != nullptr);
    EXPECT_EQ(Lines(), "2:5-6-11-16-17-18-23-24");
    // The board plays on afterwards.
    Draw({10, 15});
    EXPECT_EQ(Lines(), "2:5-6-11-16-17-18-23-24 4:10-15");
}

TEST_F(BoardPlayTest, PauseHomeLeavesTheLevelForTheHomePage) {
    ASSERT_TRUE(Start(30051));
    Draw({Solution(1)[0], Solution(1)[1]});
    model->OnClickReturnHandle(&host);
    harness.StepSeconds(0.5f);
    Pause* pause = DialogManager::Instance()->Top()->GetComponent<Pause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->m_lb_score_value->text, std::to_string(model->Map_config().Level));
    EXPECT_EQ(pause->m_lb_score->text, "Level");
    Tap("Canvas/DialogLayer/mask/pause/home");
    EXPECT_EQ(refreshed, (std::vector<int>{302}));
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(pages, (std::vector<std::string>{"main 0"}));
    EXPECT_EQ(wentHome, 1);
    EXPECT_EQ(host.hides, 1);
    EXPECT_TRUE(view->Boards().empty());
    EXPECT_TRUE(view->Blocks().empty());
}

TEST_F(BoardPlayTest, PauseRestartStartsTheLevelAgainOnAnEmptyBoard) {
    ASSERT_TRUE(Start(30002));
    Draw({10, 15, 20});
    GM::GetInstance().SetSavedGameID(0);
    model->OnClickReturnHandle(&host);
    harness.StepSeconds(0.5f);
    Tap("Canvas/DialogLayer/mask/pause/restart");
    harness.StepSeconds(6);  // past an interstitial, if the restart drew one
    EXPECT_EQ(model->CheckPoint(), 30002);
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(view->Boards().size(), 25u);
    EXPECT_TRUE(view->Blocks().empty());
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 3);
}

}  // namespace
