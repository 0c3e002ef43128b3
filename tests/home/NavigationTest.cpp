/*
 * Plays the navigation of the home screen: page buttons, the back key, links, clearing of data,
 * and the application's pause, resume and quit. A page request is followed through to the current
 * button type, the visible page object and the side controls, which slide away for a page and back
 * for main. Several tests pin down the order of the back key: an open dialog or wallet panel takes
 * it first, and a quit is requested once nothing is open. Static counters, the event bus and
 * PlayerPrefs are shared state, so the tests reset, seed or record them before they compare.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/wallet/gocryptoscene.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/data/store.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/Constant.h"
#include "foundation/widgets/OverlayNumber.h"
#include "home/ConfirmDialog.h"
#include "tests/home/HomeFixture.h"
#include "tests/home/HomeProbes.h"

namespace {

using NavigationTest = HomeTest;

// Counts direct children by name. A second copy of a page would show up here, while a lookup by
// key returns just one object.
int PagesNamed(engine::GameObject* container, const std::string& name) {
    int count = 0;
    for (const auto& child : container->children()) count += child->name == name ? 1 : 0;
    return count;
}

TEST_F(NavigationTest, APageIsMadeOnceReusedAndSlidesTheControlsAway) {
    // A static counter that other tests may have raised, so it is reset before the first page is
    // made.
    PageProbe::made = 0;
    ExpectControlsAtRest(true);
    Tap("home/shop");
    EXPECT_EQ(home()->CurBtnType(), "shop");
    engine::GameObject* shop = home()->Page("shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->parent(), Find("home/panel_content"));
    EXPECT_FALSE(Shown("home/panel_content/gamelist"));
    ExpectControlsAtRest(false);

    Tap("home/panel_content/shop/button");  // the page's way back
    EXPECT_EQ(home()->CurBtnType(), "main");
    EXPECT_TRUE(Shown("home/panel_content/gamelist"));
    // The page is hidden, not destroyed, which keeps the pointer valid for the comparison below.
    EXPECT_FALSE(shop->activeSelf());

    Tap("home/status/gems/more", 0.6f);  // "shop02": the same page
    EXPECT_EQ(home()->Page("shop"), shop);
    // One child and one page made after two openings: the second key found the existing page
    // instead of adding a copy.
    EXPECT_EQ(PagesNamed(Find("home/panel_content"), "shop"), 1);
    EXPECT_EQ(PageProbe::made, 1);
}

TEST_F(NavigationTest, ControlsSlideBackAtAThousandUnitsASecond) {
    Tap("home/shop");
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
    // The bottom bar is 500 units away: half a second; the video button 300: 0.3 s.
    harness.StepSeconds(0.25f);
    // After 0.25 s each control has moved about 250 units. The bar is still some 250 short, while
    // the video button is about 50 short and so within the tolerance of 60. At 0.35 s the video
    // button has arrived and the bar lacks about 150; at 0.55 s both are at rest.
    EXPECT_LT(ControlPosition("buttons").x, home()->RestPosition("buttons").x - 1);
    EXPECT_NEAR(ControlPosition("video").x, home()->RestPosition("video").x, 60);
    harness.StepSeconds(0.1f);
    EXPECT_NEAR(ControlPosition("video").x, home()->RestPosition("video").x, 0.5f);
    EXPECT_LT(ControlPosition("buttons").x, home()->RestPosition("buttons").x - 1);
    harness.StepSeconds(0.2f);
    ExpectControlsAtRest(true);
}

TEST_F(NavigationTest, APageThatCannotBeMadeLeavesTheScreenAsItWas) {
    // The prefab files go before either page is first opened; a page made earlier would be reused
    // and would not fail.
    for (const char* missing : {"skin.json", "task.json"}) std::filesystem::remove(assets->root() / "Prefabs" / missing);
    Tap("home/skin");
    EXPECT_TRUE(harness.Logged("home page 'skin' not shown"));
    // A failed page must not become current, or the list would be hidden with nothing in its
    // place.
    EXPECT_EQ(home()->CurBtnType(), "main");
    EXPECT_TRUE(Shown("home/panel_content/gamelist"));
    ExpectControlsAtRest(true);
    Tap("home/buttons/task");
    EXPECT_TRUE(Shown("home/panel_content/gamelist"));
    ExpectControlsAtRest(true);
}

TEST_F(NavigationTest, MainWhileMainShowsRaisesGoHome) {
    int goneHome = 0;
    GlobalEventHandle::DoGoHome += {this, "t", [&] { ++goneHome; }};
    // The start button asks for main, which already shows, so the event is the effect to look for,
    // not a page change.
    Tap("home/buttons/start");
    EXPECT_EQ(goneHome, 1);
    ExpectControlsAtRest(true);
}

TEST_F(NavigationTest, TheBackKeyQuitsWhenNoGameRunsAndClosesADialogFirst) {
    // The reset button serves here just to put a dialog on screen.
    Tap("home/panel_content/gamelist/list/links/reset");
    ASSERT_TRUE(DialogManager::Instance()->IsShow());
    BackKey();
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    EXPECT_FALSE(engine::Application::QuitRequested());
    // The same key again, now with no dialog open, gets through to the quit.
    BackKey();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

// The wallet button opens the QR panel, or the actions panel once the device has a wallet currency
// (that panel covers the wallet button: only the back key closes it).
TEST_F(NavigationTest, TheBackKeyClosesTheWalletPanelsBeforeItQuits) {
    const std::string wallet = "home/panel_content/gamelist/list/links/wallet";
    // Checks that nothing takes the key before the quit, then clears the request so that it does
    // not carry over into the next check.
    auto backQuits = [this] {
        BackKey();
        EXPECT_TRUE(engine::Application::QuitRequested());
        engine::Application::ClearQuitRequest();
    };
    // An empty closeButton marks the panel that covers the wallet button; the loop then ends that
    // case after the back key.
    struct Case {
        bool linked;
        std::string panel, closeButton;
    };
    // The unlinked case has to come first, because the currency key stored for the second case
    // stays set for the rest of the test.
    for (const Case& c : {Case{false, "WalletScreen/qrCode", "WalletScreen/qrCode/editorPanel/close"},
                          Case{true, "WalletScreen/action", ""}}) {
        SCOPED_TRACE(c.panel);
        if (c.linked) engine::PlayerPrefs::SetString(gocryptoscene::kCryptoCurrencyKey, "ETH");
        Tap(wallet);
        ASSERT_TRUE(Shown(c.panel));
        EXPECT_EQ(DialogManager::Instance()->StaleEntries(), 0);  // what the random run checks
        BackKey();
        EXPECT_FALSE(Shown(c.panel));
        // Closing the panel must not bring up this other panel in its place.
        EXPECT_FALSE(Shown("WalletScreen/connectap"));
        EXPECT_FALSE(engine::Application::QuitRequested());
        backQuits();
        if (c.closeButton.empty()) continue;
        // Closed by its button instead, it leaves nothing behind that would eat the next back key.
        Tap(wallet);
        Tap(c.closeButton);
        EXPECT_FALSE(Shown(c.panel));
        backQuits();
    }
}

TEST_F(NavigationTest, TheLinksOpenTheirAddresses) {
    for (const char* link : {"store", "community", "social"})
        Tap(std::string("home/panel_content/gamelist/list/links/") + link);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.puzzletrio.app");
    // rfind with start position 0 can match just at the beginning, so this tests the prefix.
    EXPECT_EQ(opened[1].rfind("https://", 0), 0u);
    EXPECT_EQ(opened[2].rfind("https://", 0), 0u);
}

TEST_F(NavigationTest, ClearingDataAsksFirstThenStartsAgainFromAnEmptyStore) {
    // A balance of 250 gives the clearing something to lose and the "no" answers something to
    // keep.
    GM::GetInstance().AddDiamond(250, false);
    harness.Step();
    // Both clearing buttons ask; a "no" keeps everything.
    for (const char* button : {"home/status/level", "home/panel_content/gamelist/list/links/reset"}) {
        SCOPED_TRACE(button);
        Tap(button, 0.4f);
        engine::GameObject* dialog = DialogManager::Instance()->Top();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->GetComponent<ConfirmDialog>(), nullptr);
        Tap("DialogLayer/mask/confirm/cancel");
        EXPECT_FALSE(DialogManager::Instance()->IsShow());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCAL_DATA_DIAMOND), 250);
    }

    Tap("home/panel_content/gamelist/list/links/reset", 0.4f);
    Tap("DialogLayer/mask/confirm/confirm");
    harness.Step(3);
    // The first scene runs again and leads to the sign-in choice (the sign-in kind went with the
    // store); a sign-in brings the home screen back on an empty profile.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Splash");
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCAL_DATA_DIAMOND, -1), -1);
    harness.StepSeconds(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LogInScene");
    LoadHomeWithoutWaiting();
    harness.StepSeconds(0.6f);
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    EXPECT_EQ(Find("home/status/gems/txt_diamond")->GetComponent<engine::Text>()->text, "0");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCAL_DATA_DIAMOND, -1), -1) << "no cached value written back";
}

TEST_F(NavigationTest, PauseResumeAndQuitStoreWhatTheyShould) {
    // Stored now so that the quit at the end has a key to remove.
    engine::PlayerPrefs::SetString("TRY", "x");
    engine::Runtime::Get().SendApplicationPause(true);
    EXPECT_TRUE(harness.Logged("game pause"));
    // The stored time is compared with the time read now, so the clock must not be advanced
    // between the pause and this check.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Constant::LOCALDATA_PRE_INSERTTIME),
              std::to_string(AdsManager::GetTimeStamp()));
    engine::Runtime::Get().SendApplicationPause(false);
    EXPECT_TRUE(harness.Logged("game continue"));
    engine::Runtime::Get().SendApplicationQuit();
    EXPECT_TRUE(harness.Logged("game quit"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TRY"));
}

TEST_F(NavigationTest, AReloadedHomeLeavesNoHandlerOfTheOldOneOnTheBus) {
    // The counts are taken with one home screen loaded. Handlers left by the old one would add to
    // those of the new one: a bus with 2 handlers would then hold 4.
    const size_t gems = GlobalEventHandle::GetDiamondHandle.size();
    const size_t pages = GlobalEventHandle::OnClickPageButtonHandle.size();
    const size_t home = GlobalEventHandle::DoGoHome.size();
    const size_t ads = GlobalEventHandle::AdsHandle.size();
    LoadHome();
    EXPECT_EQ(GlobalEventHandle::GetDiamondHandle.size(), gems);
    EXPECT_EQ(GlobalEventHandle::OnClickPageButtonHandle.size(), pages);
    EXPECT_EQ(GlobalEventHandle::DoGoHome.size(), home);
    EXPECT_EQ(GlobalEventHandle::AdsHandle.size(), ads);
}

}  // namespace
