// The skin page with its buy dialog, the repaint of skinned objects, and the shop page.
#include <gtest/gtest.h>

#include "engine/data/store.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/skins/SkinComponent.h"
#include "home/pages/Skin.h"
#include "home/pages/SkinUnLock.h"
#include "tests/home/PagesFixture.h"

namespace {

using engine::PlayerPrefs;

// Opens the skin page for each test and counts the repaint events. A test reads a skin's state
// from its mark: locked, owned or worn. Skin numbers start at 1, as in the page's object names.
class SkinPageTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // Registered before the page opens, so a repaint fired by the opening itself would be
        // counted too. The tests expect none.
        GlobalEventHandle::DoTransiformSkin += {&repaints, "skin test", [this] { ++repaints; }};
        page = OpenPage("skin");
    }
    std::string Mark(int skin) {
        return page->Find("skins/skin" + std::to_string(skin) + "/img_status")->GetComponent<engine::Image>()->sprite;
    }
    void TapSkin(int skin) {
        input.Tap(PagePath("skin", "skins/skin" + std::to_string(skin)));
        harness.Step(3);
    }
    // Gives null both when no dialog is open and when the top one isn't the buy dialog. TapBuy
    // uses the result unchecked, so it needs an open buy dialog.
    SkinUnLock* BuyDialog() {
        engine::GameObject* top = TopDialog();
        return top ? top->GetComponent<SkinUnLock>() : nullptr;
    }
    void TapBuy() {
        TapObject(BuyDialog()->gameObject()->Find("buy"));
    }
    // The background lies outside the skin page, so its sprite shows whether a repaint reaches the
    // rest of the screen.
    static std::string Background() {
        return engine::FindObjectOfType<engine::Canvas>()->gameObject()->Find("background")->GetComponent<engine::Image>()->sprite;
    }
    // One entry per skin, in order: 0 is owned and 1 is locked. The fallback "0,1" stands for a
    // profile that has stored nothing yet.
    static std::string SkinStates() { return PlayerPrefs::GetString(Constant::LOCALDATA_SKIN_DATA, "0,1"); }

    static constexpr const char* kOwned = "Sprites/radio_off";
    static constexpr const char* kWorn = "Sprites/radio_on";
    static constexpr const char* kLocked = "Sprites/lock";
    engine::GameObject* page = nullptr;
    int repaints = 0;
};

TEST_F(SkinPageTest, AFreshProfileWearsSkinOneAndATapWearsItAgain) {
    EXPECT_EQ(Mark(1), kWorn);
    EXPECT_EQ(Mark(2), kLocked);
    TapSkin(1);
    // Tapping the skin already worn isn't skipped: it wears the skin again and sends the repaint
    // event once.
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(GM::GetInstance().SkinID(), 1);
    EXPECT_EQ(Mark(1), kWorn);
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(SkinPageTest, BuyingNeedsThePriceThenUnlocksWearsAndRepaints) {
    // One gem short of the price of 100.
    GM::GetInstance().AddDiamond(99, false);
    TapSkin(2);
    ASSERT_NE(BuyDialog(), nullptr);
    EXPECT_EQ(TextOf(BuyDialog()->gameObject(), "price/value"), "100");
    EXPECT_EQ(BuyDialog()->m_skinIcon->sprite, "Sprites/skin_preview_2");

    TapBuy();
    // A refused purchase shows a toast, takes no gems, leaves the list alone and keeps the dialog
    // open for another try.
    EXPECT_EQ(Toasts().front(), Language::GetText("TXT_NO_50001"));
    EXPECT_EQ(GM::GetInstance().Diamond(), 99);
    EXPECT_EQ(SkinStates(), "0,1");
    ASSERT_NE(BuyDialog(), nullptr);

    // 99 + 1 = 100, exactly the price, which must be enough and leave 0.
    GM::GetInstance().AddDiamond(1, false);
    TapBuy();
    EXPECT_EQ(BuyDialog(), nullptr);
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    // The list holds only ownership. Both skins now read 0, and the separate skin id tells which
    // one is worn.
    EXPECT_EQ(SkinStates(), "0,0");
    EXPECT_EQ(GM::GetInstance().SkinID(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::LOCALDATA_SKIN_ID), 2);
    EXPECT_EQ(Mark(1), kOwned);
    EXPECT_EQ(Mark(2), kWorn);
    EXPECT_EQ(Background(), "Sprites/bg_home_2");
    EXPECT_EQ(page->Find("header/ribbon")->GetComponent<engine::Image>()->sprite, "Sprites/dialog_title_ribbon_2");
    engine::GameObject* name = page->Find("skins/skin1/name");
    // The colors are indexed from 0, so skin 2 uses m_colors[1]. The label belongs to skin 1's
    // card: it follows the skin that is worn, not the one it names.
    EXPECT_EQ(name->GetComponent<engine::Text>()->color, name->GetComponent<SkinComponent>()->m_colors[1]);

    TapSkin(1);  // owned now: worn without a dialog, and everything turns back
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(Mark(1), kWorn);
    EXPECT_EQ(Background(), "Sprites/bg_home");
}

TEST_F(SkinPageTest, ALentSkinIsWornWithoutADialog) {
    GM::GetInstance().SetSkinData(2, Skin::kLent);
    TapSkin(2);
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(GM::GetInstance().SkinID(), 2);
    EXPECT_EQ(Mark(2), kWorn);
}

TEST_F(SkinPageTest, ASkinOwnedMeanwhileIsWornWithoutACharge) {
    GM::GetInstance().AddDiamond(300, false);
    TapSkin(2);
    // The state changes while the dialog is already open, so the buy button has to look at it
    // again when tapped and not rely on what it was at opening.
    GM::GetInstance().SetSkinData(2, Skin::kOwned);
    TapBuy();
    EXPECT_EQ(GM::GetInstance().Diamond(), 300);
    EXPECT_EQ(GM::GetInstance().SkinID(), 2);
    EXPECT_EQ(BuyDialog(), nullptr);
}

TEST_F(SkinPageTest, AStoredListWithoutTheSkinStillSellsItOnce) {
    GM::GetInstance().AddDiamond(300, false);
    TapSkin(2);
    PlayerPrefs::SetString(Constant::LOCALDATA_SKIN_DATA, "0");  // a list without skin 2: it reads as locked
    TapBuy();
    // 300 - 100 = 200: the price is taken once, and the short list "0" grows to "0,0".
    EXPECT_EQ(GM::GetInstance().Diamond(), 200);
    EXPECT_EQ(GM::GetInstance().SkinID(), 2);
    EXPECT_EQ(SkinStates(), "0,0");
}

TEST_F(SkinPageTest, SkinIdsOutsideTheListDoNothingAndTheCloseButtonCloses) {
    // With two skins the valid ids are 1 and 2, so 0 and 3 are the nearest values on either side.
    page->GetComponent<Skin>()->OnClickSkin(0);
    page->GetComponent<Skin>()->OnClickSkin(3);
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(repaints, 0);
    TapSkin(2);
    TapObject(BuyDialog()->gameObject()->Find("panel/close"));
    EXPECT_EQ(TopDialog(), nullptr);
    // Closing without buying leaves skin 2 locked.
    EXPECT_EQ(SkinStates(), "0,1");
}

TEST_F(SkinPageTest, TheBackKeyClosesTheBuyDialogFirst) {
    TapSkin(2);
    BackKey();
    EXPECT_EQ(TopDialog(), nullptr);
    // The page must not react to the press that closed the dialog; only the next one leads to the
    // main page.
    EXPECT_TRUE(requests.empty());
    BackKey();
    EXPECT_EQ(requests, std::vector<std::string>{"main:0"});
}

// Adds nothing to PagesTest; it gives the shop tests a suite name of their own.
class ShopPageTest : public PagesTest {};

TEST_F(ShopPageTest, PurchaseButtonsOnlyClick) {
    engine::GameObject* page = OpenPage("shop");
    int clicks = Played("Sounds/button");  // the home button's own
    for (const char* offer : {"gems_small/buy", "gems_medium/buy", "gems_large/buy", "SubscriptionItem/subscribe"}) {
        input.Tap(PagePath("shop", std::string("list/") + offer));
        harness.Step(3);
        // The expected count goes up by one per offer, so each tap must click exactly once.
        EXPECT_EQ(Played("Sounds/button"), ++clicks) << offer;
    }
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_TRUE(page->activeSelf());
    input.Tap(PagePath("shop", "header/back"));
    harness.Step(3);
    EXPECT_EQ(requests, std::vector<std::string>{"main:0"});
}

TEST_F(ShopPageTest, TheFreeGemVideoPaysAndCountsDown) {
    OpenPage("shop");
    // Before the first video the label shows a text where the time will later stand.
    EXPECT_EQ(TextOf(Pages(), "shop/list/adsItem/video/timer"), Language::GetText("TXT_NO_50037"));
    input.Tap(PagePath("shop", "list/adsItem/video/icon"));
    harness.Step(3);
    // Long enough for the video to end and the 5 gems to be paid.
    harness.StepSeconds(5.5f);
    EXPECT_EQ(GM::GetInstance().Diamond(), 5);
    // The clock is moved by hand, and the step after it lets the label redraw. One second into a
    // wait of ten minutes leaves 09:59.
    harness.clock().Advance(1);
    harness.Step();
    EXPECT_EQ(TextOf(Pages(), "shop/list/adsItem/video/timer"), "09:59");
}

}  // namespace
