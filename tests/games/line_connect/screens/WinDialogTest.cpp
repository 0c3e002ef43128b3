// Winning a game-3 level on the board screen: the pulse, the win dialog and its ways on.
#include "BoardScreenTest.h"

#include <stdexcept>

#include "engine/text/format.h"
#include "foundation/language/LanguageComponent.h"

namespace {

// Plays game-3 levels to a win and follows the result through time, the player's profile, the page
// requests and the model. Tests about the dialog call Win and get the open dialog back, then tap
// its buttons by path; tests about the pulse draw the solution themselves, so they can act before
// the dialog opens. Page requests and list refreshes are compared as whole lists, so a surplus
// call fails as surely as a lost one. OddLevelsTest adds its own level data to reach a Next that
// cannot start and a level the board refuses.
class WinDialogTest : public BoardScreenTest {
protected:
    // Returns the localisation key instead of the shown text, so the tip checks hold in whatever
    // language is loaded.
    std::string TipKey(G3WinDialog* dialog) const {
        return dialog->m_txt_tips->GetComponent<LanguageComponent>()->m_id;
    }
};

TEST_F(WinDialogTest, ThePulseRunsFromTheTopLeftThenTheDialogOpens) {
    ASSERT_TRUE(Start(30002));
    for (int color = 1; color < 5; ++color) Draw(Solution(color));
    // The last colour is drawn up to the cell before its end and, unlike the other four, without
    // letting go, so the win comes from one further drag step.
    std::vector<int> last = Solution(5);
    last.pop_back();
    Draw(last, false);
    // The winning step links the partner while the pointer is still held.
    input.DragTo(At(Solution(5).back()));
    // Two frames are enough for the first cell to shrink while the far corner, cell 24 of the 5 x
    // 5 board, is still at full size.
    harness.Step(2);
    engine::Transform* first = view->Boards()[0]->transform();
    engine::Transform* corner = view->Boards()[24]->transform();
    EXPECT_LT(first->localScale.x, 1.f);
    EXPECT_EQ(corner->localScale.x, 1.f);
    // The far corner dips 0.8 s after the first cell, and the dialog opens at 1.24 s.
    harness.StepSeconds(0.7f);
    EXPECT_EQ(corner->localScale.x, 1.f);
    harness.StepSeconds(0.17f);
    EXPECT_LT(corner->localScale.x, 1.f);
    // The waits add up to 0.7 + 0.17 + 0.25 = 1.12 s, still short of the dialog's 1.24 s; the next
    // 0.2 s brings them to 1.32 s, just past it.
    harness.StepSeconds(0.25f);
    EXPECT_EQ(WinDialog(), nullptr);
    harness.StepSeconds(0.2f);
    ASSERT_NE(WinDialog(), nullptr);
    EXPECT_EQ(corner->localScale.x, 1.f);
    // With the dialog up the board takes no pointer at all.
    input.Release();
    // A press on cell 0 would normally start on colour 1's line. That line must still lead the
    // text with its full path, cells 0 to 4, and the win must stand.
    Draw({0});
    EXPECT_TRUE(model->Mask_isVictory());
    EXPECT_EQ(Lines().find("1:0-1-2-3-4"), 0u);
}

TEST_F(WinDialogTest, OnlyAFirstWinPaysTheAwardAndTheExperience) {
    // Both totals are read before the win, since the award is already in the profile by the time
    // Win returns.
    const int gems = GM::GetInstance().Diamond(), exp = GM::GetInstance().Exp();
    G3WinDialog* dialog = Win(30002);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->ShowsAward());
    EXPECT_TRUE(dialog->gameObject()->Find("panel_award")->activeSelf());
    EXPECT_EQ(dialog->m_txt_coin->text, "+ 5");
    EXPECT_EQ(GM::GetInstance().Diamond(), gems + 5);
    EXPECT_EQ(GM::GetInstance().Exp(), exp + 50);
    // A won level is no longer a game to resume, so the saved game id is back to 0 while the
    // dialog is still open.
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(GM::GetInstance().GetScoreRecord(3), 30002);
    EXPECT_EQ(GM::GetInstance().GetG003ScoreRecord(301), 30002);
    Tap("Canvas/DialogLayer/mask/G00303/home");
    // The same level is won again. The dialog has to be fetched anew, and the gem total stays at
    // the first win's + 5.
    dialog = Win(30002);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->ShowsAward());
    EXPECT_FALSE(dialog->gameObject()->Find("panel_award")->activeSelf());
    EXPECT_EQ(GM::GetInstance().Diamond(), gems + 5);
}

TEST_F(WinDialogTest, NextStartsTheFollowingLevel) {
    ASSERT_NE(Win(30002), nullptr);
    Tap("Canvas/DialogLayer/mask/G00303/next");
    EXPECT_EQ(WinDialog(), nullptr);
    EXPECT_EQ(model->CheckPoint(), 30003);
    EXPECT_FALSE(model->Mask_isVictory());
    EXPECT_TRUE(view->IsCanClick());
    EXPECT_EQ(view->Boards().size(), 25u);
    EXPECT_EQ(Lines(), "");
    // Next leaves a game in progress, so the saved id is game 3 again, where the win had set it to
    // 0.
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 3);
    EXPECT_EQ(refreshed, (std::vector<int>{301}));
    // The new level plays.
    Draw(Solution(1));
    EXPECT_NE(Lines(), "");
}

TEST_F(WinDialogTest, AgainPaysFiveGemsAndGoesOnToTheNextLevel) {
    ASSERT_NE(Win(30002), nullptr);
    // Read after the win, so the level's own award is already counted and the + 5 below is what
    // Again itself pays.
    const int gems = GM::GetInstance().Diamond();
    Tap("Canvas/DialogLayer/mask/G00303/again");
    EXPECT_EQ(GM::GetInstance().Diamond(), gems + 5);
    EXPECT_EQ(model->CheckPoint(), 30003);
    // Group 301 is refreshed twice on this way out, against once for Next and Home.
    EXPECT_EQ(refreshed, (std::vector<int>{301, 301}));
    EXPECT_EQ(WinDialog(), nullptr);
}

TEST_F(WinDialogTest, HomeLeavesForTheHomePage) {
    ASSERT_NE(Win(30002), nullptr);
    // Raises the count of paid continues above zero first; otherwise the check for 0 below would
    // pass even if Home left it alone.
    GM::GetInstance().AddConsumeCount();
    Tap("Canvas/DialogLayer/mask/G00303/home");
    EXPECT_EQ(WinDialog(), nullptr);
    EXPECT_TRUE(view->Boards().empty());
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(GM::GetInstance().ConsumeCount(), 0);
    EXPECT_EQ(pages, (std::vector<std::string>{"main 0"}));
    EXPECT_EQ(refreshed, (std::vector<int>{301}));
}

// Leaving the dialog of a level whose id is a multiple of 3 by Next or Again credits tokens; Home,
// and any other level, do not; a failing wallet changes nothing else.
TEST_F(WinDialogTest, EveryThirdLevelLeftOnwardsCreditsTokens) {
    struct Case {
        int level;
        // 30003 = 3 x 10001 earns a credit through Next and Again but not through Home, while
        // 30004 leaves a remainder of 1 and earns none even through Next.
        const char* button;
        int credits;
    } cases[] = {{30003, "next", 1}, {30003, "again", 1}, {30003, "home", 0}, {30004, "next", 0}};
    for (const Case& c : cases) {
        int credits = 0;
        // The hook holds a reference to this pass's counter, so it has to be set again in each
        // pass, before the dialog's button can call it.
        G3WinDialog::SetTokenDefHook = [&credits] { ++credits; };
        ASSERT_NE(Win(c.level), nullptr) << c.level;
        Tap(std::string("Canvas/DialogLayer/mask/G00303/") + c.button);
        EXPECT_EQ(credits, c.credits) << c.level << " " << c.button;
    }
    // A throwing hook must not stop the move to the next level: 30004 starts and the error ends up
    // in the log.
    G3WinDialog::SetTokenDefHook = [] { throw std::runtime_error("no token wallet"); };
    ASSERT_NE(Win(30003), nullptr);
    Tap("Canvas/DialogLayer/mask/G00303/next");
    EXPECT_EQ(model->CheckPoint(), 30004);
    EXPECT_TRUE(harness.Logged("game 3 token credit threw: no token wallet"));
}

TEST_F(WinDialogTest, TipsTakeTurnsAtTheButtons) {
    G3WinDialog* dialog = Win(30002);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->m_img_circle->gameObject()->activeSelf());
    const int anchors[] = {0, 1, 2, 0, 1, 2, 0};
    // Tip 0 is shown once, after which tips 1, 2 and 3 go round. The circle's place is the tip's
    // number modulo 3, so tip 3 shares button 0 with the opening tip, as at step 3.
    const int tips[] = {0, 1, 2, 3, 1, 2, 3};
    // The first tip came with the dialog; each later one four seconds on.
    harness.StepSeconds(4 - 2.5f + 1.1f);
    for (int step = 1; step < 7; ++step) {
        // The step equals a tip's four seconds, so the samples keep the same distance from the
        // change of tip, set by the 2.6 s wait above.
        harness.StepSeconds(4);
        EXPECT_EQ(TipKey(dialog), dialog->m_tips_content[tips[step]]) << step;
        const engine::Vector3 at = dialog->m_tips_component[anchors[step]]->transform()->position();
        EXPECT_LT(engine::Vector3::Distance(dialog->m_img_circle->transform()->position(), at), 1.f) << step;
    }
}

TEST_F(WinDialogTest, FewerTipsThanTheCarouselCountsWrapRound) {
    G3WinDialog* dialog = Win(30002);
    ASSERT_NE(dialog, nullptr);
    dialog->m_tips_content.resize(2);
    dialog->m_tips_component.resize(2);
    // Starts the carousel over with the shortened lists. The first key is read before any time
    // passes, so PlayTips has to show a tip at once.
    dialog->PlayTips();
    std::vector<std::string> shown;
    for (int step = 0; step < 5; ++step) {
        shown.push_back(TipKey(dialog));
        harness.StepSeconds(4);
    }
    // The carousel still counts 0, 1, 2, 3, 1; modulo two tips that is 0, 1, 0, 1, 1, which is why
    // the second key comes twice in a row at the end.
    EXPECT_EQ(shown, (std::vector<std::string>{"TXT_NO_70104", "TXT_NO_70105", "TXT_NO_70104", "TXT_NO_70105",
                                               "TXT_NO_70105"}));
}

TEST_F(WinDialogTest, NoPauseDuringTheWinPulse) {
    ASSERT_TRUE(Start(30002));
    DrawAll();
    // The level is already won but its dialog is not up yet. The return button must open nothing
    // here, and the win dialog must still arrive on time.
    model->OnClickReturnHandle(&host);
    harness.Step();
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    harness.StepSeconds(1.5f);
    ASSERT_NE(WinDialog(), nullptr);
    // Over the win dialog the game list's return opens nothing either.
    model->OnClickReturnHandle(&host);
    harness.Step();
    EXPECT_EQ(WinDialog(), DialogManager::Instance()->Top()->GetComponent<G3WinDialog>());
}

TEST_F(WinDialogTest, ALevelStartedDuringThePulseLeavesNoWinBehind) {
    ASSERT_TRUE(Start(30002));
    DrawAll();
    harness.StepSeconds(0.5f);
    // The game list restarts game 3 (a page button, a start from the menu) while the board pulses.
    ASSERT_TRUE(model->StartNewGame(30002));
    // Three seconds run well past the 1.24 s at which the abandoned win would have opened its
    // dialog.
    harness.StepSeconds(3);
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    // The interrupted win is not recorded: game 3's record reads 0 and group 301's reads -1, the
    // two values for nothing won yet.
    EXPECT_EQ(GM::GetInstance().GetScoreRecord(3), 0);
    EXPECT_EQ(GM::GetInstance().GetG003ScoreRecord(301), -1);
    EXPECT_TRUE(view->IsCanClick());
    // At 0.5 s the pulse was partway across the board, so a cell caught mid-dip would keep the
    // wrong size if the restart did not put it back.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(view->Boards()[i]->transform()->localScale.x, 1.f);
    Draw(Solution(1));
    EXPECT_EQ(Lines(), "1:0-1-2-3-4");
}

// A level whose Next names no level, and one with more colours than the board's palettes.
class OddLevelsTest : public BoardScreenTest {
protected:
    // Returns level entries as JSON objects parted by a comma, without an enclosing list.
    std::string ExtraLevels() const override {
        std::string wide;
        // Builds 3 rows of 13 cells, so column c holds colour c three times, with 1 as the second
        // number in the middle row. The first entry, [1,0], gets no comma because the text is
        // still empty.
        for (int row : {0, 1, 0})
            for (int c = 1; c <= 13; ++c) wide += (wide.empty() ? "" : ",") + engine::Format("[{0},{1}]", c, row);
        // The raw literal breaks off after the map's opening bracket to let in the built cells,
        // and the second literal closes the bracket and the object.
        return R"({"ID": 39999, "Next": 99999, "Level": 99, "G003": 301, "Row": 2, "Col": 3, "Target": 2,
                   "Maps": "[[1,0],[1,1],[1,0],[2,0],[2,1],[2,0]]", "Award": 5},
                  {"ID": 39998, "Next": 30001, "Level": 98, "G003": 301, "Row": 3, "Col": 13, "Target": 13,
                   "Maps": "[)" + wide + R"(]", "Award": 5})";
    }
};

TEST_F(OddLevelsTest, ANextThatNamesNoLevelGoesHomeWithTheDialogClosed) {
    ASSERT_NE(Win(39999), nullptr);
    // No level has the id 99999, so Next has to end like Home: dialog closed, main page requested,
    // board emptied and no saved game, with the reason logged.
    Tap("Canvas/DialogLayer/mask/G00303/next");
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    EXPECT_EQ(pages, (std::vector<std::string>{"main 0"}));
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_TRUE(view->Boards().empty());
    EXPECT_TRUE(harness.Logged("next level 99999 cannot start"));
}

TEST_F(OddLevelsTest, ALevelWithMoreColoursThanThePalettesIsRefused) {
    EXPECT_EQ(view->ColorCount(), 12);
    // A playable level is started first, to show that the refusal happens before the running board
    // is touched.
    ASSERT_TRUE(Start(30002));
    EXPECT_FALSE(Start(39998));
    EXPECT_TRUE(harness.Logged("39998 not started: 13 colours, the board draws 12"));
    // The running level stays.
    EXPECT_EQ(model->CheckPoint(), 30002);
    EXPECT_EQ(view->Boards().size(), 25u);
}

}  // namespace
