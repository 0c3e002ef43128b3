// The three props of game 1, chosen with the prop buttons and applied by a tapped cell.
#include "tests/games/number_merge/game1/Game1ScreenFixture.h"

#include "foundation/progress/AchiveData.h"

namespace {

// Tests choosing a prop with its button and applying it with a tap on a cell. Gems are checked at
// both steps but paid only when the prop is applied, so a cancelled prop costs nothing. While a
// prop is selected the blocks and its button are lent to a panel, and
// GlobalEventHandle::DoUseProps reports when that opens and closes; the fixture records those
// reports in panels. Gems() and StoreRun() come before Open(), so the screen starts from known
// values.
class Game1PropsTest : public Game1ScreenTest {
  protected:
    void SetUp() override {
        Game1ScreenTest::SetUp();
        GlobalEventHandle::DoUseProps += {this, "props", [this](bool isDel, const std::vector<engine::GameObject*>& objs) {
                                              panels.push_back({isDel, objs.size()});
                                          }};
        GuideDone();
    }
    // Sets the exact number of gems by spending whatever is there and then adding count. Gems(0)
    // leaves the player with none, and neither call is made with an amount of 0.
    void Gems(int count) {
        GM& gm = GM::GetInstance();
        if (gm.Diamond() > 0) gm.ConsumeGEM(gm.Diamond());
        if (count > 0) gm.AddDiamond(count, false);
    }
    std::vector<std::pair<bool, size_t>> panels;  // (closed, objects lent)
};

// prop counts from 1, so its price is entry prop - 1 of COMMON_CONFIG_PROP, and gems must cover
// it. cleared lists the cells the prop empties when cell is tapped.
struct PropCase {
    const char* name;
    int prop;
    int gems;
    int cell;
    std::vector<int> cleared;
};

class Game1PropUseTest : public Game1PropsTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(Game1PropUseTest, APropOnATappedCellClearsItsCellsAndTheBoardRefills) {
    const PropCase c = GetParam();
    Gems(c.gems);
    StoreRun(kQuietBoard, "1,1,1,1,1");
    Open();
    // Read before the prop is used, so that only the increase counts and not earlier progress.
    const int props = AchiveData::GetInstance().Get(4).value;
    std::vector<int> cleared;
    model->DoDropHandle += {this, "drop", [&](const std::vector<sDropData>&, const std::vector<int>& news) {
                                // Only the first drop belongs to the prop. The refill can start
                                // merges, and their drops would overwrite the list.
                                if (cleared.empty()) cleared = news;
                            }};
    TapProp(c.prop);
    ASSERT_EQ(model->CurPropId(), c.prop);
    ASSERT_EQ(panels.size(), 1u);
    // The 26 objects are the 25 blocks and the button of the chosen prop.
    EXPECT_EQ(panels[0], (std::pair<bool, size_t>{false, 26}));
    EXPECT_TRUE(screen->Find(engine::Format("img_pros/item{0}/img01", c.prop))->activeSelf());
    const std::string before = Board();

    TapCell(c.cell);
    EXPECT_EQ(model->CurPropId(), 0);
    // The price is taken at this tap and not when the prop was chosen.
    EXPECT_EQ(GM::GetInstance().Diamond(), c.gems - Constant::COMMON_CONFIG_PROP[c.prop - 1]);
    EXPECT_EQ(AchiveData::GetInstance().Get(4).value, props + 1);
    EXPECT_EQ(model->BloodList(), (std::array<int, 5>{1, 1, 1, 1, 1}));  // a prop costs no life
    EXPECT_EQ(panels.back().first, true);
    EXPECT_FALSE(screen->Find(engine::Format("img_pros/item{0}/img01", c.prop))->activeSelf());
    EXPECT_FALSE(screen->Find(engine::Format("prop{0}", c.prop))->activeSelf());
    ExpectViewsMatchModel();
    // The refill draws new numbers in as many cells as were cleared.
    EXPECT_EQ(cleared.size(), c.cleared.size()) << c.name;
    EXPECT_NE(Board(), before);
    model->DoDropHandle -= {this, "drop", {}};
}

// The hammer clears the row and the column of its cell: 10 to 14 and 2, 7, 17, 22, which is 9
// cells because 12 lies in both. The star clears every cell with the tapped number, so one cell
// for the 6 and five for the 1s.
INSTANTIATE_TEST_SUITE_P(
    Props, Game1PropUseTest,
    ::testing::Values(PropCase{"bomb", 1, 0, 12, {12}}, PropCase{"hammer", 2, 200, 12, {10, 11, 12, 13, 14, 2, 7, 17, 22}},
                      PropCase{"star on the lone 6", 3, 300, 24, {24}}, PropCase{"star on the five 1s", 3, 1000, 0, {0, 8, 11, 19, 22}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in a test name, so "star on the
        // lone 6" becomes star_on_the_lone_6.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(Game1PropsTest, TooFewGemsOpenTheShopAndSelectNothing) {
    Gems(150);
    StoreRun(kQuietBoard, "1,1,1,1,1");
    Open();
    TapProp(2);
    EXPECT_EQ(model->CurPropId(), 0);
    EXPECT_EQ(pages, (std::vector<std::string>{"shop"}));
    EXPECT_TRUE(panels.empty());
    TapProp(1);  // the bomb costs nothing
    EXPECT_EQ(model->CurPropId(), 1);
}

TEST_F(Game1PropsTest, AnyPropButtonCancelsTheSelectedProp) {
    Gems(1000);
    StoreRun(kQuietBoard, "1,1,1,1,1");
    Open();
    TapProp(2);
    // With prop 2 selected, this tap only cancels it; prop 3 is not chosen in its place, although
    // the gems would cover it.
    TapProp(3);
    EXPECT_EQ(model->CurPropId(), 0);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_TRUE(panels[1].first);
    // Selecting a prop moves the blocks to another parent, and a block left there would no longer
    // belong to the board.
    for (int i = 0; i < Game1DataLoader::kCellCount; ++i)
        EXPECT_EQ(manager->BlockAt(i)->gameObject()->parent(), screen->Find("gameBox"));
    EXPECT_EQ(screen->Find("img_pros/item2")->parent(), screen->Find("img_pros"));
}

TEST_F(Game1PropsTest, GemsSpentSinceTheChoiceSendThePlayerToTheShopAtTheTap) {
    Gems(200);
    StoreRun(kQuietBoard, "1,1,1,1,1");
    Open();
    TapProp(2);
    ASSERT_EQ(model->CurPropId(), 2);
    // 200 gems were enough when the prop was chosen, but the 150 left are below the price.
    GM::GetInstance().ConsumeGEM(50);
    TapCell(12);
    EXPECT_EQ(model->CurPropId(), 0);
    EXPECT_EQ(pages, (std::vector<std::string>{"shop"}));
    EXPECT_EQ(Board(), kQuietBoard);
    EXPECT_EQ(GM::GetInstance().Diamond(), 150);
    EXPECT_TRUE(panels.back().first);
    // The refused prop must also release the board, or no further tap would be taken.
    EXPECT_FALSE(model->IsPlaying());
}

TEST_F(Game1PropsTest, APropWithoutItsPictureStillApplies) {
    Gems(300);
    StoreRun(kQuietBoard, "1,1,1,1,1");
    Open();
    engine::Destroy(screen->Find("prop3"));
    harness.Step();
    TapProp(3);
    TapCell(12);
    // The move has to finish even though there is no picture whose fall could end it.
    EXPECT_FALSE(model->IsPlaying());
    EXPECT_EQ(model->CurPropId(), 0);
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    ExpectViewsMatchModel();
}

TEST_F(Game1PropsTest, PauseHomeAndRestartEndTheSelectedProp) {
    Gems(1000);
    StoreRun(kQuietBoard, "1,1,1,1,1", 70);
    Open();
    FakeGameHost host;
    // Home comes last because it hides the game, while restart leaves the screen open for the
    // second round.
    for (const char* button : {"restart", "home"}) {
        TapProp(2);
        ASSERT_EQ(model->CurPropId(), 2);
        model->OnClickReturnHandle(&host);
        // Gives the dialog time to open, so that the button is read and tapped at its resting
        // place.
        harness.StepSeconds(0.4f);
        ASSERT_TRUE(TopDialog());
        engine::ScriptedInput in;
        in.Tap(TopDialog()->Find(button)->transform()->position().xy());
        harness.StepSeconds(0.5f);
        EXPECT_EQ(model->CurPropId(), 0) << button;
        EXPECT_TRUE(panels.back().first) << button;
        for (int i = 0; i < Game1DataLoader::kCellCount; ++i)
            EXPECT_EQ(manager->BlockAt(i)->gameObject()->parent(), screen->Find("gameBox")) << button;
        // An interstitial may follow the restart; let it run out.
        harness.StepSeconds(7);
        // Closes one dialog a frame until none is left, as an open one would take the next round's
        // tap.
        while (TopDialog()) {
            DialogManager::Instance()->Close();
            harness.Step();
        }
    }
    // Only home hides the game, so two rounds give one call.
    EXPECT_EQ(host.hidden, 1);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
}

}  // namespace
