/*
 * Drives a number counter, a paged view and a colour gradient and checks what they leave behind.
 * Fixtures build the first two on game objects and configure them before the first frame; a
 * harness member then advances the frames in which a count or a page snap moves on. Tests send
 * numbers or pointer events and read label texts, content positions or recorded clicks. The
 * gradient is plain colour arithmetic and needs neither an object nor a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "foundation/widgets/GradientStyle.h"
#include "foundation/widgets/OverlayNumber.h"
#include "foundation/widgets/PageView.h"

namespace {

using engine::GameObject;
using engine::PointerEventData;

class OverlayNumberTest : public ::testing::Test {
protected:
    // The text goes on the same object before the counter, and the format and start number are set
    // before any frame runs. Each call overwrites `label`, so FramesToTarget reads the newest
    // counter's text when a test makes several.
    OverlayNumber* MakeCounter(int start, const char* format = "{0:N0}") {
        auto* go = GameObject::Create("score");
        label = go->AddComponent<engine::Text>();
        auto* counter = go->AddComponent<OverlayNumber>();
        counter->m_formatString = format;
        counter->SetStartNumber(start);
        return counter;
    }
    // Frames until the counter shows its target, with the label texts seen on the way.
    int FramesToTarget(OverlayNumber* counter, std::vector<std::string>* texts = nullptr) {
        int frames = 0;
        // The cap keeps a counter that never arrives from hanging the run: the loop then gives
        // 1000, which matches no expected frame count.
        while (counter->StartNumber() != counter->EndNumber() && frames < 1000) {
            harness.Step();
            ++frames;
            if (texts) texts->push_back(label->text);
        }
        return frames;
    }
    engine::testing::Harness harness;
    engine::Text* label = nullptr;
};

TEST_F(OverlayNumberTest, CountsReachTheirTargetExactly) {
    // A climb takes 30 frames, or fewer where that would mean less than 1 a frame, as in 0 to 7.
    // From 500 to 1500 the first step is 34, and 30 such steps would make 1020, so the count has
    // to be stopped at its target. Going down, 60 takes 30 frames but 20 arrives in one.
    struct Case {
        int from, to, frames;
    } cases[] = {{500, 530, 30}, {500, 1500, 30}, {530, 510, 1}, {100, 40, 30}, {0, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        OverlayNumber* counter = MakeCounter(c.from);
        harness.Step();
        counter->setNum(c.to);
        EXPECT_EQ(FramesToTarget(counter), c.frames);
        EXPECT_EQ(counter->StartNumber(), c.to);
    }
}

TEST_F(OverlayNumberTest, LabelUsesItsFormatFromOneThousand) {
    OverlayNumber* counter = MakeCounter(500);
    harness.Step();
    counter->setNum(1500);
    std::vector<std::string> texts;
    FramesToTarget(counter, &texts);
    EXPECT_EQ(texts.front(), "534");
    EXPECT_EQ(texts.back(), "1,500");
    for (const std::string& t : texts) EXPECT_TRUE(t.size() <= 3 || t.find(',') != std::string::npos) << t;
    counter->Reset();
    EXPECT_EQ(label->text, "0");
}

// A view 720 wide with three pages of 600 in a content of 1920 (edge 60).
class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* viewObject = GameObject::Create("view");
        viewObject->transform()->sizeDelta = {720, 1000};
        auto* content = GameObject::Create("content", viewObject);
        // With the pivot on the left edge, the content's x says where that edge lies, so a page is
        // centred at minus the offset of its middle: page 0 spans 60 to 660, which gives -360, and
        // each later page is 600 further left.
        content->transform()->pivot = {0, 0.5f};
        content->transform()->sizeDelta = {1920, 1000};
        auto* grid = content->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {600, 1000};
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        for (int i = 0; i < 3; ++i) GameObject::Create("page" + std::to_string(i), content);
        view = viewObject->AddComponent<PageView>();
        view->m_content = content;
        view->OnClickHandle = [this](int v) { clicks.push_back(v); };
        harness.Step();
        // Tests begin on the middle page, with a neighbour on both sides. The `false` places it at
        // once: PagePositions reads -960 without another frame.
        view->ScrollToPage(1, {}, false);
        this->content = content;
    }
    float ContentX() const { return content->transform()->anchoredPosition.x; }
    // A press at x 300 dragged to `to` in `steps` events, then released.
    void Swipe(float to, int steps = 4) {
        PointerEventData e;
        e.pressPosition = e.position = {300, 500};
        view->OnBeginDrag(e);
        for (int i = 1; i <= steps; ++i) {
            engine::Vector2 next{300 + (to - 300) * i / steps, 500};
            // An event carries the move since the one before it, not since the press: Swipe(420)
            // sends four deltas of 30.
            e.delta = next - e.position;
            e.position = next;
            view->OnDrag(e);
        }
        view->OnEndDrag(e);
        harness.StepSeconds(3);
    }
    engine::testing::Harness harness;
    PageView* view = nullptr;
    GameObject* content = nullptr;
    std::vector<int> clicks;
};

TEST_F(PageViewTest, PagePositions) {
    EXPECT_FLOAT_EQ(view->PageX(0), -360);
    EXPECT_FLOAT_EQ(view->PageX(1), -960);
    EXPECT_FLOAT_EQ(view->PageX(2), -1560);
    EXPECT_FLOAT_EQ(ContentX(), -960);
}

TEST_F(PageViewTest, SwipesSnapToThePageTheyAimAt) {
    Swipe(420);  // 120 to the right
    EXPECT_EQ(view->PageIdx(), 0);
    EXPECT_FLOAT_EQ(ContentX(), view->PageX(0));
    Swipe(700);  // already on the first page
    EXPECT_EQ(view->PageIdx(), 0);
    view->ScrollToPage(2, {}, false);
    Swipe(180);  // 120 to the left from the last page
    EXPECT_EQ(view->PageIdx(), 2);
}

TEST_F(PageViewTest, AShortSwipeSnapsToTheNearestPage) {
    // One unit short of the 120 that turns the page in the test above.
    Swipe(300 - 119);
    EXPECT_EQ(view->PageIdx(), 1);
    EXPECT_FLOAT_EQ(ContentX(), view->PageX(1));
}

TEST_F(PageViewTest, DraggingPastTheFirstPageOnlyNudges) {
    view->ScrollToPage(0, {}, false);
    PointerEventData e;
    e.pressPosition = e.position = {300, 500};
    view->OnBeginDrag(e);
    e.delta = {80, 0};
    e.position = {380, 500};
    view->OnDrag(e);
    EXPECT_FLOAT_EQ(ContentX(), view->PageX(0) + 2);
}

TEST_F(PageViewTest, OnlyATapRunsTheClickHandler) {
    PointerEventData e;
    e.pressPosition = e.position = {300, 500};
    view->OnBeginDrag(e);
    // 31 units from the press make a drag, while 30 still count as a tap. The click arrives before
    // OnEndDrag, so the view has to judge it while the drag is open.
    e.position = {331, 500};
    e.delta = {31, 0};
    view->OnDrag(e);
    view->OnPointerClick(e);
    EXPECT_TRUE(clicks.empty());
    view->OnEndDrag(e);
    view->OnBeginDrag(e);
    e.pressPosition = {300, 500};
    e.position = {330, 500};
    view->OnDrag(e);
    view->OnPointerClick(e);
    EXPECT_EQ(clicks, std::vector<int>{0});
}

TEST(GradientStyleTest, ReplacesTheColourAndPaintsOneColourOnAFlatRect) {
    GradientStyle g;
    g.top = {1, 0, 0, 1};
    g.bottom = {0, 0, 1, 1};
    // Height 5 between 0 and 10 is halfway, so red and blue both come out at 0.5 and nothing of
    // the 0.2 input colour is left.
    engine::Color half = g.Apply({0.2f, 0.2f, 0.2f, 0.5f}, 5, 0, 10);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 0.5f);  // the graphic's alpha stays, so fades still work
    // Equal bounds leave a height of zero to divide by, so a flat rect has to get a single colour,
    // the top one.
    EXPECT_EQ(g.At(3, 3, 3), g.top);
}

}  // namespace
