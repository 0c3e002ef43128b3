/*
 * Covers the two helpers of a game: the paid hint, which draws one colour of the solution, and the
 * guide that leads through the first level stage by stage. Both work on the same board as the
 * player's own drags, so tests mix Play scripts with GetPrompted and compare lines, gems, page
 * requests and view calls. A line laid by a hint also moves the guide on.
 */
#include "LineConnectTest.h"

namespace {

class HintGuideTest : public LineConnectTest {
protected:
    void SetUp() override {
        LineConnectTest::SetUp();
        // Page requests are kept as name and value, so a request for the shop reads `shop:0`.
        GlobalEventHandle::OnClickPageButtonHandle += {this, "page", [this](const std::string& page, int value) {
                                                           pages.push_back(page + ":" + std::to_string(value));
                                                       }};
    }
    std::vector<std::string> pages;
};

constexpr const char* kSolved4x4 = "p0 d12 p1 d5 d9 d13 d14 d10 d6 d2 d3 p7 d11 d15";
constexpr const char* kAll4x4 = "1:0-4-8-12 2:1-5-9-13-14-10-6-2-3 3:7-11-15";

TEST_F(HintGuideTest, HintLaysOneColourAndChargesOnlyWhenItDoes) {
    // A hint costs 100 gems and lays the first colour that is not yet drawn as in the solution.
    // Cells taken over from another colour are not reported as added: in the crossing case colour
    // 2 takes 5 and 6 from colour 3, so {9, 13, 14, 10, 2, 3} lacks them.
    struct Case {
        const char* name;
        int level;
        int gems;
        const char* setup;
        const char* lines;
        int gemsAfter;
        std::vector<int> added;
        bool shop;
        bool wins = false;
    } cases[] = {
        {"too few gems asks for the shop", 30003, 99, "", "", 99, {}, true},
        {"the first colour that differs is laid", 30003, 100, "", "1:0-4-8-12", 0, {4, 8, 12}, false},
        {"a colour drawn elsewhere is laid again", 30003, 150, "p0 d4 d5 d9 d8 d12", "1:0-4-8-12", 50, {4, 8, 12}, false},
        {"a crossing line gives up its cells", 30003, 100, "p0 d12 p7 d6 d5", "1:0-4-8-12 2:1-5-9-13-14-10-6-2-3", 0,
         {9, 13, 14, 10, 2, 3}, false},
        {"an open line with the right colours needs help", 30003, 100, "p0 d12 p1 d5 d9 d13 d14 d10 d6 d2 d3 p7 d11",
         kAll4x4, 0, {11, 15}, false, true},
        {"a won board costs nothing", 30003, 100, kSolved4x4, kAll4x4, 100, {}, false},
        {"a won board asks for no shop", 30003, 0, kSolved4x4, kAll4x4, 0, {}, false},
        {"a level without a usable solution costs nothing", 30104, 100, "", "", 100, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(model->StartNewGame(c.level));
        SetGems(c.gems);
        ref = -1;
        Play(c.setup);
        added.clear();
        pages.clear();
        refreshes = 0;
        // Counted after the setup, because the solved script already wins once by itself.
        const int victories = view->Count("victory");
        model->GetPrompted();
        EXPECT_EQ(view->Count("victory") - victories, c.wins ? 1 : 0);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(GM::GetInstance().Diamond(), c.gemsAfter);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(pages, c.shop ? std::vector<std::string>{"shop:0"} : std::vector<std::string>{});
        // A paid hint raises a single refresh for its whole line, an unpaid one none.
        EXPECT_EQ(refreshes, c.gemsAfter < c.gems ? 1 : 0);
    }
    EXPECT_TRUE(harness.Logged("game 3 level 30104 has no usable solution: colour 1 needs exactly two end points"));
}

TEST_F(HintGuideTest, SolutionRunsFromEndPointToEndPoint) {
    ASSERT_TRUE(model->StartNewGame(30003));
    ASSERT_TRUE(model->InitTipsPath());
    std::vector<std::vector<int>> cells;
    for (const auto& list : model->Path()) {
        cells.emplace_back();
        // The first number of an entry is its cell index.
        for (const auto& entry : list) cells.back().push_back(entry[0]);
    }
    EXPECT_EQ(cells, (std::vector<std::vector<int>>{{0, 4, 8, 12}, {1, 5, 9, 13, 14, 10, 6, 2, 3}, {7, 11, 15}}));
    EXPECT_EQ(model->GetNeedTipsColor(), 1);
}

TEST_F(HintGuideTest, GuideStagesOnTheFirstLevel) {
    ASSERT_TRUE(model->StartNewGame(30001));
    EXPECT_EQ(model->Mask_isInGuide(), 0);
    // These are the cells open to the player in this stage, colour 1's line in ascending order.
    // That is why the press on 0 below picks nothing and the drag from 19 to 14 draws nothing.
    EXPECT_EQ(model->L_guides(), (std::vector<int>{15, 19, 20, 21, 22, 23, 24}));
    struct Step {
        const char* script;
        int ref;
        int stage;
        const char* lines;
    } steps[] = {
        {"p0", -1, 0, ""},
        {"p19", 19, 0, ""},
        {"d14", 19, 0, ""},
        {"d24 d20 d15", 19, 1, "1:19-24-23-22-21-20-15"},
        {"p19", -1, 1, "1:19-24-23-22-21-20-15"},
        {"p16 d8", 16, 2, "2:16-11-6-7-8 1:19-24-23-22-21-20-15"},
        {"p13 d14 d4 d0 d10", 13, 3, "3:13-14-9-4-3-2-1-0-5-10 2:16-11-6-7-8 1:19-24-23-22-21-20-15"},
        {"p12 d18", 12, -1, "4:12-17-18 3:13-14-9-4-3-2-1-0-5-10 2:16-11-6-7-8 1:19-24-23-22-21-20-15"},
    };
    // The steps build on one board without a restart. In stage 1 even 19 picks nothing, since its
    // line belongs to the stage already done.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.script);
        EXPECT_EQ(Play(s.script), s.ref);
        EXPECT_EQ(model->Mask_isInGuide(), s.stage);
        EXPECT_EQ(Lines(), s.lines);
    }
    EXPECT_TRUE(model->L_guides().empty());
    // Each stage sends one hand call. The fourth line both ends the guide and fills the last of
    // the 25 cells, so `stop` comes just before `victory`.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"reload", "hand0", "hand1", "hand2", "hand3", "stop", "victory"}));
    EXPECT_TRUE(harness.Logged("Begin Novice guide"));
}

TEST_F(HintGuideTest, HintLinkAdvancesTheGuide) {
    ASSERT_TRUE(model->StartNewGame(30001));
    SetGems(100);
    model->GetPrompted();
    EXPECT_EQ(Lines(), "1:19-24-23-22-21-20-15");
    EXPECT_EQ(model->Mask_isInGuide(), 1);
    EXPECT_EQ(model->L_guides(), (std::vector<int>{6, 7, 8, 11, 16}));
    // Starting a level without a guide ends the running one. The single `stop` comes from this
    // start, as the guide level began with a hand call instead.
    ASSERT_TRUE(model->StartNewGame(30002));
    EXPECT_EQ(model->Mask_isInGuide(), -1);
    EXPECT_EQ(view->Count("stop"), 1);
}

}  // namespace
