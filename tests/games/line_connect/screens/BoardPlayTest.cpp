// Playing game-3 levels on the board screen with the pointer.
#include "BoardScreenTest.h"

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

}  // namespace
