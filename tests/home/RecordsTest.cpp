/*
 * Drives the demos and records on the home screen's game cards. The tests write progress through
 * AchiveData and GM, step the harness so that animations advance, then read blocks, score texts
 * and tweens back by their path under kCards. Nothing asks the cards to redraw after a write, so
 * the tests also cover the link from stored progress to what is shown.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/store.h"
#include "engine/tween/tweens.h"
#include "foundation/profile/Constant.h"
#include "foundation/progress/AchiveData.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G2Block.h"
#include "tests/home/HomeFixture.h"

namespace {

// Ends in a slash, so a card's path is appended to it as it stands.
constexpr const char* kCards = "home/panel_content/gamelist/list/view/content/";

class RecordsTest : public HomeTest {
protected:
    std::string Text(const std::string& card) {
        return Find(std::string(kCards) + card)->GetComponent<engine::Text>()->text;
    }
    // Tries G1Block first and otherwise reads a G2Block without a null check, so the path must
    // lead to an object that carries one of the two.
    int Block(const std::string& path) {
        engine::GameObject* block = Find(std::string(kCards) + path);
        if (auto* g1 = block->GetComponent<G1Block>()) return g1->Number();
        return block->GetComponent<G2Block>()->Number();
    }
    engine::GameObject* Finger() { return Find("home/panel_content/gamelist/list/finger"); }
};

TEST_F(RecordsTest, WithoutProgressTheBlocksShowFiveAndTwoSixtyFours) {
    EXPECT_EQ(Block("game1/card/record/wobble/block"), 5);
    EXPECT_EQ(Block("game2/card/record/record"), 64);
    EXPECT_EQ(Block("game2/card/record/launch/block"), 64);
    EXPECT_EQ(Text("game1/card/record/score"), "0");
    EXPECT_EQ(Text("game3/card/record/score"), "0/300");
}

TEST_F(RecordsTest, TheGameTwoDemoMergesTheRecordIntoItsDouble) {
    AchiveData::GetInstance().Add(Constant::CONSATNT_ACHIVE_TYPE_6, 256, false);
    EXPECT_EQ(list()->RecordNumber(), 256);
    list()->PlayRecordAni();
    // The merge has to fall between 2.9 and 3.1 seconds after the start: 256 before it, 512 after
    // it.
    harness.StepSeconds(2.9f);
    EXPECT_EQ(Block("game2/card/record/record"), 256);
    harness.StepSeconds(0.2f);  // the block has slid onto the record
    EXPECT_EQ(Block("game2/card/record/record"), 512);
    // Both objects have the same parent, so their local positions can be compared directly.
    engine::Vector3 onto = Find(std::string(kCards) + "game2/card/record/record")->transform()->localPosition();
    engine::Vector3 node = Find(std::string(kCards) + "game2/card/record/launch")->transform()->localPosition();
    EXPECT_NEAR(node.y, onto.y, 0.5f);
    harness.StepSeconds(2.0f);  // the pause is over: it starts again
    EXPECT_EQ(Block("game2/card/record/record"), 256);
}

TEST_F(RecordsTest, OnlyTheRecordAchievementsRedrawTheBlocks) {
    AchiveData::GetInstance().Add(Constant::CONSATNT_ACHIVE_TYPE_3, 17, false);
    EXPECT_EQ(Block("game1/card/record/wobble/block"), 17);
    auto* block = Find(std::string(kCards) + "game1/card/record/wobble/block")->GetComponent<G1Block>();
    // The 9 is a marker. A redraw would replace it with the record, 17, so finding it still there
    // shows that the other achievement type caused none.
    block->setNum(9);
    AchiveData::GetInstance().Add(Constant::CONSATNT_ACHIVE_TYPE_2, 3, true);
    EXPECT_EQ(block->Number(), 9);
}

TEST_F(RecordsTest, BestScoresAndTheLevelReachedInGameThree) {
    GM::GetInstance().SaveScoreRecord(1, 1234);
    EXPECT_EQ(Text("game1/card/record/score"), "1234");
    GM::GetInstance().SaveScoreRecord(3, 30012);  // a level whose number is 12
    EXPECT_EQ(Text("game3/card/record/score"), "12/300");
    GM::GetInstance().SaveScoreRecord(3, 99999);  // not in the level table
    EXPECT_EQ(Text("game3/card/record/score"), "0/300");
}

TEST_F(RecordsTest, TheDemosStayStoppedWhileAGameIsShown) {
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);
    engine::GameObject* wobble = Find(std::string(kCards) + "game1/card/record/wobble");
    // Without this check the later "not tweening" result would also hold for a demo that had never
    // started.
    EXPECT_TRUE(engine::Tweens::IsTweening(wobble));
    Tap(std::string(kCards) + "game1/card/play", 0.5f);
    EXPECT_FALSE(engine::Tweens::IsTweening(wobble));
    EXPECT_FALSE(engine::Tweens::IsTweening(Find(std::string(kCards) + "game2/card/record/launch")));
}

TEST_F(RecordsTest, TheFirstRunFingerMovesUntilTheCardsAreDraggedAndNeverComesBack) {
    ASSERT_TRUE(Finger()->activeSelf());
    // The start values lie beyond any real position, so the first frame replaces both.
    float least = 1e9f, most = -1e9f;
    for (int frame = 0; frame < 90; ++frame) {  // one and a half seconds: one whole pass
        harness.Step();
        least = std::min(least, Finger()->transform()->localPosition().x);
        most = std::max(most, Finger()->transform()->localPosition().x);
    }
    // The tolerance of 10 allows for frames that don't land exactly on the two ends of the path.
    EXPECT_NEAR(most - least, 200, 10) << "it moves 200 to the right and starts again";
    input.Press({360, 700}).DragTo({330, 700}, 3).Release();
    harness.Step(6);
    EXPECT_FALSE(Finger()->activeSelf());
    // The home screen is loaded a second time, so the finger's end must have been remembered
    // outside the scene.
    LoadHome();
    EXPECT_FALSE(Finger()->activeSelf());
}

}  // namespace
