// The first-run tutorial of game 1 played through its page with scripted pointer input.
#include <gtest/gtest.h>

#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/graphic.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/language/LanguageComponent.h"
#include "foundation/profile/Constant.h"
#include "games/number_merge/game1/G1BoardManager.h"
#include "tests/games/number_merge/game1/Game1ScreenFixture.h"

namespace {

// Works on its own page and G1BoardManager. Open is not called here, so the inherited screen,
// model and manager stay null and the inherited helpers that use them, such as TapCell, DragToCell
// and Settle, must not be called; Tap, DragTo and Run take their place.
class TutorialTest : public Game1ScreenTest {
  protected:
    void OpenPage() {
        // This local hides the inherited record of requested pages that the tests compare; here it
        // is the canvas object the tutorial is placed under.
        engine::GameObject* pages = engine::FindObjectOfType<engine::Canvas>()->gameObject()->Find("Pages");
        page = engine::Templates::Instantiate("Prefabs/G00103", pages);
        // ASSERT leaves only this function, so a test goes on with a null page if the prefab is
        // not made.
        ASSERT_TRUE(page);
        tutorial = page->GetComponent<G1BoardManager>();
        harness.StepSeconds(1.1f);  // the intro slides the board and the tiles in
    }
    // The three cells lie 120 apart around the middle of gameBox: cell 0 at -120, cell 1 at 0,
    // cell 2 at 120. TransformPoint adds the place and scale of the board, so the result holds
    // only once the intro has ended.
    engine::Vector2 CellAt(int c) const {
        return page->Find("gameBox")->transform()->TransformPoint({c * 120.f - 120, 0, 0}).xy();
    }
    void DragTo(int c) {
        engine::ScriptedInput in;
        engine::Vector2 to = CellAt(c);
        // A held tile floats above the pointer, so the pointer stops 100 below the cell to bring
        // the tile over it.
        to.y -= 100;
        in.Press(tutorial->LifeTile(0)->transform()->position().xy()).DragTo(to, 6).Release();
        Run(in);
    }
    void Tap(int c) {
        engine::ScriptedInput in;
        in.Tap(CellAt(c));
        Run(in);
    }
    void Run(engine::ScriptedInput& in) {
        while (!in.done()) harness.Step();
        // Time for the move, the merge and the script's own steps to end, so the tests look at a
        // tutorial that waits for input again.
        harness.StepSeconds(2.5f);
    }
    // Compares text ids and not the words shown, so the checks do not depend on the language.
    std::string Tip() const { return page->Find("tips")->GetComponent<LanguageComponent>()->m_id; }
    std::string MaskTip() const { return page->Find("mask/txt")->GetComponent<LanguageComponent>()->m_id; }

    // Both are plain pointers to the page opened last. Once skip, return or the back key has
    // closed it, they must not be used until OpenPage sets them again.
    engine::GameObject* page = nullptr;
    G1BoardManager* tutorial = nullptr;
};

using Row = std::array<int, 3>;
using Lifes = std::array<int, 5>;

// Six player moves take the script from step 1 to 12. The numbers jump because the script also
// runs steps of its own: after the first drag it passes through 2 and comes to rest at 3.
TEST_F(TutorialTest, TheScriptRunsItsTwelveSteps) {
    OpenPage();
    EXPECT_EQ(tutorial->Step(), 1);
    EXPECT_FALSE(tutorial->IsPuase());
    EXPECT_TRUE(page->Find("finger")->activeSelf());
    EXPECT_EQ(Tip(), "TXT_NO_50043");

    // The input to give, then the state expected once it has settled. In lifes slot 0 is the front
    // tile and 0 means no tile; negative numbers are real tiles that subtract.
    struct Action {
        bool drag;
        int cell;
        int step;
        Row row;
        Lifes lifes;
    };
    // Traced from the start row 0,1,0: the third move puts a 1 on the 1 in cell 2, giving 2,2,2,
    // which merges to a 3 there while the other cells refill with 3 and 1. The fifth puts -1 on
    // the 4 in cell 1, so 3,3,3 becomes 4 there and 2s refill the sides.
    const Action script[] = {
        {true, 1, 3, {1, 2, 1}, {1, 1, 2, -1, 0}},
        {true, 0, 4, {2, 2, 1}, {1, 2, -1, 0, 0}},
        {true, 2, 6, {3, 1, 3}, {2, -1, -2, 0, 0}},
        {false, 0, 8, {3, 4, 3}, {-1, -2, 1, 0, 0}},  // a tap on any cell plays the step's move
        {true, 1, 10, {2, 4, 2}, {-2, 1, 1, 0, 0}},
        {false, 2, 12, {2, 3, 2}, {1, 1, 1, 0, 0}},
    };
    const char* tips[] = {"TXT_NO_50045", "TXT_NO_50046", "TXT_NO_50047", "TXT_NO_50047", "TXT_NO_50047", "TXT_NO_50047"};
    // A null entry means that the mask text is not checked after that action.
    const char* maskTips[] = {nullptr, nullptr, nullptr, "TXT_NO_50049", "TXT_NO_50050", "TXT_NO_50050"};
    for (size_t i = 0; i < std::size(script); ++i) {
        const Action& a = script[i];
        if (a.drag)
            DragTo(a.cell);
        else
            Tap(a.cell);
        EXPECT_EQ(tutorial->Step(), a.step) << "action " << i;
        EXPECT_EQ(tutorial->Maps(), a.row) << "action " << i;
        EXPECT_EQ(tutorial->Lifes(), a.lifes) << "action " << i;
        EXPECT_EQ(Tip(), tips[i]) << "action " << i;
        if (maskTips[i]) {
            EXPECT_EQ(MaskTip(), maskTips[i]) << "action " << i;
        }
        for (int c = 0; c < 3; ++c) {
            ASSERT_TRUE(tutorial->BlockAt(c)) << "action " << i << " cell " << c;
            EXPECT_EQ(tutorial->BlockAt(c)->Number(), a.row[c]);
        }
        for (int s = 0; s < 5; ++s) {
            EXPECT_EQ(tutorial->LifeTile(s) != nullptr, a.lifes[s] != 0) << "action " << i << " slot " << s;
            if (tutorial->LifeTile(s)) {
                EXPECT_EQ(tutorial->LifeTile(s)->Number(), a.lifes[s]);
            }
        }
        // Between moves the pause must be lifted, or the player could not go on; only the last
        // step leaves it set.
        EXPECT_EQ(tutorial->IsPuase(), a.step == G1BoardManager::kLastStep) << "action " << i;
    }
    // After the last step neither taps nor drags do anything.
    Tap(1);
    // Three tiles are left in the launcher at the end, so there is still a front tile to pick up
    // and the drag is refused for its step, not for want of a tile.
    DragTo(1);
    EXPECT_EQ(tutorial->Step(), 12);
    EXPECT_EQ(tutorial->Maps(), (Row{2, 3, 2}));
    EXPECT_TRUE(pages.empty());
    // Reaching the end of the script neither asks for another page nor stores the guide flag; the
    // skip button does both, as tested below.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_01, 0), 0);
}

// Step 1 wants the tile on cell 1. A drop on cell 0 must change neither step nor row, and the
// right drop must still work afterwards.
TEST_F(TutorialTest, ADropOnAnotherCellSendsTheTileBackAndHintsAgain) {
    OpenPage();
    const engine::Vector2 home = tutorial->LifeTile(0)->transform()->position().xy();
    DragTo(0);
    EXPECT_EQ(tutorial->Step(), 1);
    EXPECT_EQ(tutorial->Maps(), (Row{0, 1, 0}));
    EXPECT_NEAR(tutorial->LifeTile(0)->transform()->position().x, home.x, 0.5f);
    EXPECT_NEAR(tutorial->LifeTile(0)->transform()->position().y, home.y, 0.5f);
    EXPECT_TRUE(page->Find("finger")->activeSelf());
    DragTo(1);
    EXPECT_EQ(tutorial->Step(), 3);
}

TEST_F(TutorialTest, InputWaitsWhileTheScriptAnimates) {
    OpenPage();
    engine::ScriptedInput in;
    in.Tap(CellAt(1));
    // Enough frames for the tap to arrive and start the first move, but too few for its animation
    // to end.
    harness.Step(3);
    EXPECT_TRUE(tutorial->IsPuase());
    const engine::Vector2 tile = tutorial->LifeTile(0)->transform()->position().xy();
    // A tap and a drag of 300 units while the move is still running. If either got through, the
    // step, the row or the place of the tile would show it below.
    in.Tap(CellAt(0)).Press(tile).DragTo({tile.x, tile.y + 300}, 4).Release();
    harness.Step(8);
    EXPECT_EQ(tutorial->Step(), 2);
    EXPECT_NEAR(tutorial->LifeTile(0)->transform()->position().y, tile.y, 40);  // it only slid up a slot
    harness.StepSeconds(2.5f);
    // Step 3 and the row 1,2,1 are what a single move gives, so the second tap was dropped and not
    // kept for later.
    EXPECT_EQ(tutorial->Step(), 3);
    EXPECT_EQ(tutorial->Maps(), (Row{1, 2, 1}));
}

TEST_F(TutorialTest, SkipAtAnyMomentStoresTheFlagAndStartsGameOne) {
    // The delays fall at different points after the merge step is pressed, so skip cuts into it at
    // different stages.
    for (float at : {0.2f, 1.3f, 1.6f}) {
        pages.clear();
        // The pass before stored the flag, so without this the check below could succeed on the
        // old value.
        engine::PlayerPrefs::DeleteKey(Constant::LOCALDATA_GUIDEKEY_01);
        OpenPage();
        DragTo(1);
        DragTo(0);
        engine::ScriptedInput in;
        in.Press(CellAt(2)).Release();  // the merge step
        harness.StepSeconds(at);
        in.Tap("Canvas/Pages/G00103/btn_skip");
        harness.Step(3);
        EXPECT_EQ(pages, (std::vector<std::string>{"Game01"})) << at;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_01, 0), 1);
        EXPECT_TRUE(engine::FindObjectsOfType<G1BoardManager>().empty());
        // A tween or delayed call left over from the destroyed page would run in these three
        // seconds and touch objects that are gone.
        harness.StepSeconds(3);  // nothing of it runs on
    }
}

// The back key acts on the topmost thing first: one press closes the pause dialog and keeps the
// tutorial, the next one leaves the page.
TEST_F(TutorialTest, ReturnAndTheBackKeyLeaveWithoutTheFlag) {
    OpenPage();
    Utils::ShowPause(0, {}, {}, {});
    harness.StepSeconds(0.4f);
    engine::ScriptedInput in;
    in.Key(engine::KeyCode::Escape);
    harness.Step(3);
    EXPECT_FALSE(TopDialog());
    ASSERT_EQ(engine::FindObjectsOfType<G1BoardManager>().size(), 1u);
    in.Key(engine::KeyCode::Escape);
    harness.Step(3);
    EXPECT_TRUE(engine::FindObjectsOfType<G1BoardManager>().empty());
    EXPECT_EQ(pages, (std::vector<std::string>{"main"}));

    pages.clear();
    OpenPage();
    in.Tap("Canvas/Pages/G00103/btn_return");
    harness.Step(3);
    EXPECT_EQ(pages, (std::vector<std::string>{"main"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_01, 0), 0);
}

}  // namespace
