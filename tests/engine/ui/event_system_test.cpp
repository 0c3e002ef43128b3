/*
 * Sends pointer presses, moves and releases through the event system and checks which object
 * receives which event. Recorder components append their object's name and event to the shared
 * log, so comparing the log checks the receiver and the order together; buttons count clicks
 * instead. The tests cover choosing the hit object, passing events up to ancestors, the change
 * from press to drag, and scrolling.
 */
#include "engine/ui/event_system.h"

#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui_test {
namespace {

using Strings = std::vector<std::string>;

class EventSystemTest : public UiTest {
protected:
    Recorder* Recording(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        Image* img = ImageBox(name, parent, x, y, w, h);
        return img->gameObject()->AddComponent<Recorder>(&log);
    }
    // The listener keeps the pointer, so the counter must live as long as the button can be
    // clicked.
    Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, int* clicks) {
        Image* img = ImageBox(name, parent, x, y, 100, 100);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

// Only the front image gets the events where the two overlap. Moving to the part where only the
// back one lies first sends Exit to the old object, then Enter to the new one.
TEST_F(EventSystemTest, TopmostOverlappingImageTakesThePress) {
    Recording("back", root, 0, 0, 200, 200);
    Recording("front", root, 100, 100, 200, 200);
    Click({150, 150});
    EXPECT_EQ(log, (Strings{"front:Enter", "front:Down", "front:Up", "front:Click"}));
    log.clear();
    Click({50, 50});
    EXPECT_EQ(log, (Strings{"front:Exit", "back:Enter", "back:Down", "back:Up", "back:Click"}));
}

// The mask covers the canvas and comes later in the tree, but the tile's layer has sorting order
// 13 and so is hit first.
TEST_F(EventSystemTest, OverrideSortingLayerIsHitAboveLaterSiblings) {
    GameObject* layer = Box("layer", root, 0, 0, 100, 100);
    auto* sub = layer->AddComponent<Canvas>();
    sub->overrideSorting = true;
    sub->sortingOrder = 13;
    Recording("tile", layer, 0, 0, 100, 100);
    Recording("mask", root, 0, 0, 720, 1280);
    Down({50, 50});
    EXPECT_EQ(log, (Strings{"tile:Enter", "tile:Down"}));
}

// The icon is hit but handles nothing, so its parent panel receives the whole press.
TEST_F(EventSystemTest, PressGoesToNearestAncestorWithHandler) {
    Recorder* panel = Recording("panel", root, 0, 0, 300, 300);
    ImageBox("icon", panel->gameObject(), 10, 10, 50, 50);
    Click({20, 20});
    EXPECT_EQ(log, (Strings{"panel:Enter", "panel:Down", "panel:Up", "panel:Click"}));
}

// The blocker has no handler, yet it swallows the click because it is the topmost hit.
TEST_F(EventSystemTest, DialogBlockerStopsButtonsUnlessItLetsRaycastsThrough) {
    int clicks = 0;
    MakeButton("ok", root, 100, 100, &clicks);
    Image* blocker = ImageBox("blocker", root, 0, 0, 720, 1280);
    Click({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(es.IsPointerOverGameObject());

    blocker->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click({150, 150});
    EXPECT_EQ(clicks, 1);

    // The group blocks again here, so the click can only get through because the image itself is
    // no longer a raycast target.
    blocker->gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    blocker->raycastTarget = false;
    Click({150, 150});
    EXPECT_EQ(clicks, 2);
}

// Both buttons share one rect. An inactive object is not hit at all, while a non-interactable one
// is hit and consumes the click.
TEST_F(EventSystemTest, InactiveAndNonInteractableGetNothing) {
    int under = 0, over = 0;
    MakeButton("under", root, 100, 100, &under);
    Button* top = MakeButton("over", root, 100, 100, &over);
    top->gameObject()->SetActive(false);
    Click({150, 150});
    EXPECT_EQ(under, 1);

    top->gameObject()->SetActive(true);
    top->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Click({150, 150});
    EXPECT_EQ(over, 0);  // still hit, so it blocks, but ignores the click
    EXPECT_EQ(under, 1);

    top->SetEnabled(false);
    // The image has to go as well as the button, since it is the graphic that takes the hit.
    top->GetComponent<Image>()->SetEnabled(false);
    Click({150, 150});
    EXPECT_EQ(under, 2);
}

// Moving 5 units starts nothing; at 40 the same move sends both BeginDrag and Drag. As the page
// handles press and drag alike, its click survives, and EndDrag comes after Up and Click.
TEST_F(EventSystemTest, DragOnTheSameObjectStillClicksAfterEndOfDrag) {
    Recording("page", root, 0, 0, 720, 600);
    Down({100, 100});
    Move({105, 100});  // under the threshold: no drag yet
    Move({140, 100});
    Move({160, 100});
    EXPECT_TRUE(es.isDragging());
    Up({160, 100});
    EXPECT_EQ(log, (Strings{"page:Enter", "page:Down", "page:BeginDrag", "page:Drag", "page:Drag", "page:Up",
                            "page:Click", "page:EndDrag"}));
    EXPECT_FALSE(es.isDragging());
}

// The button takes the press, but only the list handles drags. Once the list takes over, the
// button is released without a click, even though the pointer comes back over it. That return to y
// 50 accounts for the second Drag.
TEST_F(EventSystemTest, DragTakenByAnAncestorCancelsThePressAndItsClick) {
    Recording("list", root, 0, 0, 720, 600);
    int clicks = 0;
    Button* b = MakeButton("item", root->Find("list"), 0, 0, &clicks);
    Down({50, 50});
    EXPECT_TRUE(b->IsPressed());
    Move({50, 80});
    EXPECT_FALSE(b->IsPressed());  // it got its pointer-up when the list took the drag
    Up({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (Strings{"list:Enter", "list:BeginDrag", "list:Drag", "list:Drag", "list:EndDrag"}));

    // The cancelled press leaves nothing behind: the next click counts normally.
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
}

// Both buttons share the counter, so 0 means that neither the pressed nor the released-on button
// was clicked.
TEST_F(EventSystemTest, ReleaseElsewhereDoesNotClick) {
    int clicks = 0;
    MakeButton("a", root, 0, 0, &clicks);
    MakeButton("b", root, 300, 0, &clicks);
    Down({50, 50});
    Up({350, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, RotatedAndScaledRectsHitAsDrawn) {
    GameObject* holder = Box("holder", root, 360, 640, 0, 0);
    GameObject* bar = Box("bar", holder, 0, 0, 200, 20);
    bar->transform()->pivot = {0.5f, 0.5f};
    bar->transform()->anchoredPosition = {0, 0};
    bar->transform()->localEulerAngles.z = 90;  // now 20 wide, 200 tall around (360, 640)
    bar->AddComponent<Image>();
    bar->AddComponent<Recorder>(&log);
    // Inside only because of the rotation: the bar now spans y 540 to 740. The four entries are
    // Enter, Down, Up and Click.
    Click({360, 720});
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    // The unrotated bar would reach x 460 and be hit here; the rotated one ends at 370, so only
    // the Exit is logged.
    Click({440, 640});
    EXPECT_EQ(log, (Strings{"bar:Exit"}));

    log.clear();
    // A zero scale leaves no area to hit and cannot be inverted to map the point back.
    bar->transform()->localScale = {0, 0, 1};
    Click({360, 640});
    EXPECT_TRUE(log.empty());
}

// The content is 1000 high in a view of 400, so it can move by 600. The first drag goes up by 200,
// and its sideways 30 is ignored. The second would reach 1200 and stops at 600; the third goes far
// down and stops at 0. The button under the first press gets no click, as the scroll view takes
// the drag.
TEST_F(EventSystemTest, ScrollViewMovesContentWithinBounds) {
    GameObject* view = Box("view", root, 0, 0, 400, 400);
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    GameObject* content = Box("content", view, 0, 0, 400, 1000);
    content->transform()->anchorMin = content->transform()->anchorMax = content->transform()->pivot = {0, 1};
    content->transform()->anchoredPosition = {0, 0};  // top edges aligned: content hangs below
    scroll->content = content;
    int clicks = 0;
    MakeButton("item", content, 0, 800, &clicks);  // world y 200..300

    Down({50, 250});
    Move({80, 450});
    Up({80, 450});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(content->transform()->anchoredPosition.y, 200);  // vertical only
    EXPECT_FLOAT_EQ(content->transform()->anchoredPosition.x, 0);
    Down({50, 100});
    Move({50, 1100});
    Up({50, 1100});
    EXPECT_FLOAT_EQ(content->transform()->anchoredPosition.y, 600);  // bottom edges meet
    Down({50, 300});
    Move({50, -2000});
    Up({50, -2000});
    EXPECT_FLOAT_EQ(content->transform()->anchoredPosition.y, 0);
}

// One listener counts and another throws. The exception stays inside the event system, and the
// Recorder on the same object still gets its Click.
TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndOthersRun) {
    int clicks = 0;
    Button* b = MakeButton("b", root, 0, 0, &clicks);
    b->onClick.AddListener([] { throw std::runtime_error("boom"); });
    b->gameObject()->AddComponent<Recorder>(&log);
    EXPECT_NO_THROW(Click({50, 50}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(harness.Logged("boom"));
    EXPECT_EQ(log.back(), "b:Click");
}

// Only a frame step follows the two pointer calls, so it is the frame that delivers them; a press
// and release within one frame still make a click.
TEST_F(EventSystemTest, ProcessRunsFromTheInputFrameHook) {
    int clicks = 0;
    MakeButton("b", root, 0, 0, &clicks);
    es.PointerDown({50, 50});
    es.PointerUp({50, 50});
    harness.Step();
    EXPECT_EQ(clicks, 1);
}

// The pointer is still down over the button when the runtime resets, so both the press and the
// hovered object have to be cleared.
TEST_F(EventSystemTest, ResetForgetsAPressInProgress) {
    int clicks = 0;
    MakeButton("b", root, 0, 0, &clicks);
    Down({50, 50});
    Runtime::Get().Reset();
    EXPECT_FALSE(es.isPressed());
    EXPECT_FALSE(es.IsPointerOverGameObject());
}

}  // namespace
}  // namespace engine::ui_test
