/*
 * Checks the gem counter and level bar at the top of the home screen, then its props panel, splash
 * cover and subscription dialog. The tests change the profile through GM or send a global event,
 * step the harness and read the widgets by path. GM's gem total changes at once, while the counter
 * on screen catches up through flying gems and a rolling number, so the two are checked
 * separately.
 */
#include <gtest/gtest.h>

#include "engine/data/store.h"
#include "engine/tween/tweens.h"
#include "foundation/config/Configs.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/language/LanguageComponent.h"
#include "foundation/profile/Constant.h"
#include "foundation/widgets/OverlayNumber.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "tests/home/HomeFixture.h"

namespace {

class StatusBarTest : public HomeTest {
protected:
    // EndNumber is the value the counter is rolling towards, while CounterText is what it shows at
    // the moment. The text can be compared with the total only after the roll has ended.
    OverlayNumber* Counter() { return Find("home/status/gems/txt_diamond")->GetComponent<OverlayNumber>(); }
    std::string CounterText() { return Find("home/status/gems/txt_diamond")->GetComponent<engine::Text>()->text; }
    // Counts all children of the top panel, so it is right only while nothing but gems is placed
    // there.
    int FlyingGems() { return Find("home/panel_maxTop")->childCount(); }
    float ExpFill() { return Find("home/status/level/bar/fill")->GetComponent<engine::Image>()->fillAmount; }
    std::string LevelText() { return Find("home/status/level/badge/lv")->GetComponent<engine::Text>()->text; }
};

TEST_F(StatusBarTest, GemsFlyInTurnAndTheCounterEndsOnTheTotalEvenAfterASpendInFlight) {
    GM::GetInstance().AddDiamond(100, true);
    harness.Step();
    // The gems start one after another: at least one after the first frame, all of them 0.1
    // seconds later.
    EXPECT_GE(FlyingGems(), 1);
    harness.StepSeconds(0.1f);
    EXPECT_EQ(FlyingGems(), MainScene::kGemFlights);
    GM::GetInstance().ConsumeGEM(30);  // while the gems fly
    harness.StepSeconds(1.0f);
    EXPECT_EQ(FlyingGems(), 0) << "every gem is gone once it arrived";
    // 100 - 30 = 70. The arriving gems must aim the counter at the current total, not at the 100
    // that held when they took off.
    EXPECT_EQ(Counter()->EndNumber(), 70);
    harness.StepSeconds(1.0f);
    EXPECT_EQ(CounterText(), "70");
}

TEST_F(StatusBarTest, GemsWithoutTheFlightRollAtOnce) {
    GM::GetInstance().AddDiamond(40, false);
    harness.Step();
    EXPECT_EQ(FlyingGems(), 0);
    EXPECT_EQ(Counter()->EndNumber(), 40);
}

TEST_F(StatusBarTest, TheLevelAndItsBarRedrawOnALevelUp) {
    const TPlayer* one = Configs::TPlayers.Find("1");
    const TPlayer* two = Configs::TPlayers.Find("2");
    ASSERT_TRUE(one && two);
    GM::GetInstance().AddExp(one->Exp / 2);
    // The bar's fill is the experience divided by what the current level needs, here about one
    // half.
    EXPECT_NEAR(ExpFill(), static_cast<float>(one->Exp / 2) / static_cast<float>(one->Exp), 1e-4f);
    EXPECT_EQ(LevelText(), "1");
    // Half of level 1's need plus the whole of it is about one and a half times the need, so the
    // level goes up. The remainder is then measured against level 2's need.
    GM::GetInstance().AddExp(one->Exp);  // past level 1
    EXPECT_EQ(LevelText(), "2");
    EXPECT_NEAR(ExpFill(), static_cast<float>(GM::GetInstance().Exp()) / static_cast<float>(two->Exp), 1e-4f);
}

class FullBarTest : public StatusBarTest {
protected:
    // Writes straight to the store instead of calling AddExp, which would raise the level. That
    // way level 3 can hold more experience than it needs, and the bar has to stop at 1.
    void Prepare() override {
        engine::PlayerPrefs::SetInt(Constant::LOCAL_DATA_LEVEL, 3);
        engine::PlayerPrefs::SetInt(Constant::LOCAL_DATA_EXP, 1000000);
    }
};

TEST_F(FullBarTest, ExperienceAboveTheLevelsNeedShowsAFullBar) {
    EXPECT_EQ(LevelText(), "3");
    EXPECT_FLOAT_EQ(ExpFill(), 1.f);
}

TEST_F(StatusBarTest, ThePropsPanelTakesTheGamesObjectsAndShowsTheChosenPropsTip) {
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);
    Tap("home/panel_content/gamelist/list/view/content/game1/card/play", 0.5f);
    Game1DataLoader::GetInstance()->SetCurPropId(2);
    // Created under the game's own screen, so the parent check below shows that the event moved it
    // into the panel.
    engine::GameObject* prop = engine::GameObject::Create("prop", list()->GameScreen(1));
    prop->transform()->SetPosition({100, 200, 0});

    GlobalEventHandle::EmitDoUseProps(false, {prop});
    EXPECT_TRUE(Shown("home/panel_handle"));
    EXPECT_EQ(prop->parent(), Find("home/panel_handle"));
    // These are world positions: the object must stay where it was on the screen although its
    // parent has changed.
    EXPECT_NEAR(prop->transform()->position().x, 100, 0.01f);
    EXPECT_NEAR(prop->transform()->position().y, 200, 0.01f);
    auto* tip = Find("home/panel_handle/txt_tips");
    // Compares the text id and not the text, so the result doesn't depend on the language. Prop 2
    // leads to this id.
    EXPECT_EQ(tip->GetComponent<LanguageComponent>()->m_id, "TXT_NO_50040");
    harness.StepSeconds(1.0f);
    // The tip's alpha is animated; one second in, it is at about one half.
    EXPECT_NEAR(tip->GetComponent<engine::Text>()->color.a, 0.5f, 0.02f);

    GlobalEventHandle::EmitDoUseProps(true, {});
    EXPECT_FALSE(Shown("home/panel_handle"));
}

TEST_F(StatusBarTest, TheSplashCoverFadesOutWhenTheHomeOpens) {
    EXPECT_FALSE(Shown("home/splash"));
    // The usual load has already waited out the fade, so the cover can be seen only by loading
    // without the wait.
    LoadHomeWithoutWaiting();
    EXPECT_TRUE(Shown("home/splash"));
    harness.StepSeconds(0.6f);
    EXPECT_FALSE(Shown("home/splash"));
}

TEST_F(StatusBarTest, TheSubscriptionDialogShowsItsDayAndSendsTheGemsFlyingWithoutPaying) {
    GM::GetInstance().AddDiamond(20, false);
    harness.Step();
    home()->ShowSubscriptionAwards(2, 30);
    harness.StepSeconds(0.4f);
    engine::GameObject* dialog = DialogManager::Instance()->Top();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Find("panel/amount")->GetComponent<engine::Text>()->text, "+30");
    EXPECT_EQ(dialog->Find("panel/day")->GetComponent<engine::Text>()->text, Language::GetText("TXT_NO_60002"));
    Tap("DialogLayer/mask/subscriptionAwards/panel/button");
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    EXPECT_EQ(FlyingGems(), MainScene::kGemFlights);
    // The flight is only for show: the dialog promises 30 gems, but the total stays at 20, and the
    // counter must settle on 20 and not on 50.
    EXPECT_EQ(GM::GetInstance().Diamond(), 20);
    harness.StepSeconds(2);
    EXPECT_EQ(CounterText(), "20");
}

}  // namespace
