// The game-3 level menu as a home page: it goes on with the furthest category where the player
// stopped, and its cards show progress and locks.
#include "BoardScreenTest.h"

#include "foundation/dialogs/ToastManager.h"
#include "foundation/dialogs/Toast.h"
#include "games/line_connect/menu/Game3Manager.h"

namespace {

class MenuTest : public BoardScreenTest {
protected:
    void SetUp() override {
        BoardScreenTest::SetUp();
        // The home screen's start handler: "Game03" starts game 3 at the level and shows its screen.
        GlobalEventHandle::OnClickPageButtonHandle += {this, "home", [this](const std::string& name, int value) {
            if (name == "Game03") model->StartNewGame(value);
        }};
    }
    // Makes the menu page, as the home screen does the first time it is shown.
    Game3Manager* OpenMenu() {
        if (menu) engine::DestroyImmediate(menu->gameObject());
        engine::GameObject* page = engine::Templates::Instantiate("Prefabs/G003", Root("Canvas")->Find("pages"));
        menu = page ? page->GetComponent<Game3Manager>() : nullptr;
        harness.Step(2);
        return menu;
    }
    // Shows the kept menu page again.
    void ShowMenu() {
        menu->gameObject()->SetActive(true);
        harness.Step(2);
    }
    std::string LastPage() const { return pages.empty() ? "" : pages.back(); }
    G3Category* Card(int id) const {
        for (const auto& card : menu->Lvs())
            if (card->Id() == id) return card.get();
        return nullptr;
    }
    // A card of its own in the canvas, set up as the menu sets up its cards.
    G3Category* LooseCard(int id, int stars, int count, bool unlocked) {
        engine::GameObject* object = engine::Templates::Instantiate("Prefabs/G00305", Root("Canvas")->Find("pages"));
        G3Category* card = object->GetComponent<G3Category>();
        card->Init(id, stars, 0, count, "TXT_NO_70002");
        card->SetIsUnLock(unlocked);
        harness.Step();
        return card;
    }

    Game3Manager* menu = nullptr;
};

TEST_F(MenuTest, ANewPlayerGoesStraightToTheFirstLevel) {
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(LastPage(), "Game03 30001");
    EXPECT_EQ(model->CheckPoint(), 30001);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(GM::GetInstance().GetG003ScoreRecord(301), 0);
    ASSERT_EQ(menu->Lvs().size(), 6u);
    G3Category* first = Card(301);
    EXPECT_TRUE(first->IsActivity());
    EXPECT_EQ(first->Label->text, "0/50");
    EXPECT_EQ(first->Progress->fillAmount, 0.f);
    EXPECT_EQ(first->Img_bg->color, first->colors[0]);
    EXPECT_FALSE(Card(302)->IsActivity());
    EXPECT_EQ(Card(302)->Img_bg->color, Card(302)->colors[1]);
}

// The records of the categories, and the level the menu goes on with.
TEST_F(MenuTest, TheMenuGoesOnWhereThePlayerStopped) {
    struct Case {
        std::vector<std::pair<int, int>> records;
        const char* starts;
        const char* label;  // of the furthest card
    } cases[] = {
        {{{301, 30030}}, "Game03 30031", "30/50"},
        {{{301, 30050}, {302, 0}}, "Game03 30051", "0/50"},
        {{{302, 30077}}, "Game03 30078", "27/50"},
        {{{303, 0}, {304, 0}, {305, 0}, {306, 30300}}, "Game03 30300", "50/50"},
    };
    int furthest[] = {301, 302, 302, 306};
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (auto [category, record] : cases[i].records) GM::GetInstance().SaveG003ScoreRecord(category, record);
        ASSERT_NE(OpenMenu(), nullptr);
        EXPECT_EQ(LastPage(), cases[i].starts) << i;
        EXPECT_EQ(Card(furthest[i])->Label->text, cases[i].label) << i;
    }
    EXPECT_FLOAT_EQ(Card(302)->Progress->fillAmount, 27.f / 50);
}

TEST_F(MenuTest, ShownAgainAfterAWinItGoesOnWithTheNextLevel) {
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_EQ(model->CheckPoint(), 30001);
    DrawAll();
    harness.StepSeconds(2);
    Tap("Canvas/DialogLayer/mask/G00303/home");
    // The home screen shows the menu again: it goes on at once.
    ShowMenu();
    EXPECT_EQ(LastPage(), "Game03 30002");
    EXPECT_EQ(model->CheckPoint(), 30002);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(Card(301)->Label->text, "1/50");
    // Pause home keeps the progress: the menu goes on with the same level.
    model->OnClickReturnHandle(&host);
    harness.StepSeconds(0.5f);
    Tap("Canvas/DialogLayer/mask/pause/home");
    ShowMenu();
    EXPECT_EQ(LastPage(), "Game03 30002");
}

TEST_F(MenuTest, ChoosingAnotherCategoryGoesOnWithThatOne) {
    GM::GetInstance().SaveG003ScoreRecord(301, 30030);
    GM::GetInstance().SaveG003ScoreRecord(302, 30060);
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_EQ(LastPage(), "Game03 30061");
    G3Category* card = LooseCard(301, 1, 50, true);
    Tap(card->transform()->position().xy());
    // The entry is ready for 301 and acts when the page is next shown.
    EXPECT_EQ(LastPage(), "Game03 30061");
    ShowMenu();
    EXPECT_EQ(LastPage(), "Game03 30031");
    EXPECT_EQ(model->CheckPoint(), 30031);
}

TEST_F(MenuTest, ALockedCardOnlySaysHowToUnlockIt) {
    ASSERT_NE(OpenMenu(), nullptr);
    const size_t before = pages.size();
    G3Category* card = LooseCard(304, 4, 50, false);
    Tap(card->transform()->position().xy());
    ASSERT_EQ(ToastManager::GetInstance()->List().size(), 1u);
    EXPECT_EQ(ToastManager::GetInstance()->List()[0]->text->text, "Finish the previous pack to unlock");
    ShowMenu();
    EXPECT_EQ(pages.size(), before + 1);
    EXPECT_EQ(LastPage(), "Game03 30001");
}

TEST_F(MenuTest, CardStarsSitCentredAndAnEmptyCategoryShowsNoProgress) {
    ASSERT_NE(OpenMenu(), nullptr);
    G3Category* card = LooseCard(399, 3, 0, true);
    std::vector<float> xs;
    for (int i = 1; i <= 5; ++i) {
        engine::GameObject* star = card->Img_Star->Find("img_star_" + std::to_string(i));
        if (star->activeSelf()) xs.push_back(star->transform()->anchoredPosition.x);
    }
    EXPECT_EQ(xs, (std::vector<float>{-34, 1, 36}));
    card->SetImgStar(6);
    EXPECT_FALSE(card->Img_Star->Find("img_star_4")->activeSelf());
    EXPECT_EQ(card->Progress->fillAmount, 0.f);
    EXPECT_EQ(card->Label->text, "0/0");
}

// "Game03" names a level that exists and that the player has reached.
TEST_F(MenuTest, OnlyReachedLevelsStart) {
    ASSERT_NE(OpenMenu(), nullptr);
    struct Case {
        int level;
        bool unlocked;
    } fresh[] = {{30001, true}, {30002, false}, {30051, false}, {99999, false}};
    for (const Case& c : fresh) EXPECT_EQ(G3MapData::IsUnlocked(c.level), c.unlocked) << c.level;
    GM::GetInstance().SaveG003ScoreRecord(301, 30030);
    for (int level : {30020, 30031}) EXPECT_TRUE(G3MapData::IsUnlocked(level)) << level;
    EXPECT_FALSE(G3MapData::IsUnlocked(30032));
    const size_t before = pages.size();
    EXPECT_FALSE(menu->Model()->StartNewGame("30040"));
    EXPECT_EQ(pages.size(), before);
    EXPECT_TRUE(harness.Logged("30040 cannot be started from the menu"));
}

}  // namespace
