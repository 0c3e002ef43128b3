/*
 * Checks the flat list of graphics that the canvases produce: which ones are in it, in what order,
 * and with what clip, alpha and input flags. Each test builds a small tree, calls CollectDrawList
 * and inspects the items. The last test feeds the same list to both ways of finding the topmost
 * graphic under a point and requires them to agree.
 */
#include "engine/ui/draw_list.h"

#include "engine/ui/raycaster.h"

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui_test {
namespace {

std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& i : items) out.push_back(i.graphic->name());
    return out;
}

using DrawListTest = UiTest;

TEST_F(DrawListTest, CanvasRootFillsTheReferenceResolution) {
    // Corner 0 is the lower left and corner 2 the opposite, upper right one.
    auto corners = root->transform()->GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(0, 0, 0));
    EXPECT_EQ(corners[2], Vector3(720, 1280, 0));
}

// The list runs from back to front. Graphics of the main canvas come first in tree order, then the
// two canvases of order 5 in the order they were created, then the layer of order 13, although its
// tile sits deep inside the panel. Inactive objects, disabled graphics and the subtree of a
// disabled canvas are left out.
TEST_F(DrawListTest, OrderBySortingThenTreeWithOverrideLayerPulledOut) {
    ImageBox("a", root, 0, 0, 10, 10);
    GameObject* panel = Box("panel", root, 0, 0, 100, 100);
    panel->AddComponent<Image>();
    GameObject* tile = Box("tileLayer", panel, 0, 0, 10, 10);
    Canvas* sub = tile->AddComponent<Canvas>();
    sub->overrideSorting = true;
    sub->sortingOrder = 13;
    ImageBox("tile", tile, 0, 0, 10, 10);
    ImageBox("panelChild", panel, 0, 0, 10, 10);
    ImageBox("hidden", panel, 0, 0, 10, 10)->gameObject()->SetActive(false);
    ImageBox("disabled", panel, 0, 0, 10, 10)->SetEnabled(false);
    // A nested canvas without override draws in place; a disabled one hides its subtree.
    GameObject* inner = Box("inner", panel, 0, 0, 10, 10);
    inner->AddComponent<Canvas>();
    ImageBox("innerChild", inner, 0, 0, 10, 10);
    GameObject* off = Box("off", panel, 0, 0, 10, 10);
    off->AddComponent<Canvas>()->SetEnabled(false);
    ImageBox("offChild", off, 0, 0, 10, 10);

    GameObject* dialogRoot = GameObject::Create("dialogs");
    dialogRoot->AddComponent<Canvas>()->sortingOrder = 5;
    ImageBox("dialog", dialogRoot, 0, 0, 10, 10);
    GameObject* sameOrder = GameObject::Create("sameOrder");
    sameOrder->AddComponent<Canvas>()->sortingOrder = 5;
    ImageBox("later", sameOrder, 0, 0, 10, 10);

    auto items = CollectDrawList();
    EXPECT_EQ(Names(items), (std::vector<std::string>{"a", "panel", "panelChild", "innerChild", "dialog", "later", "tile"}));
    EXPECT_EQ(items.back().canvas, sub);
    EXPECT_EQ(items.front().canvas, canvas);
    // A canvas that overrides sorting is its own sorting root; a plain nested one reports the
    // canvas it is drawn with.
    EXPECT_EQ(sub->rootSortingCanvas(), sub);
    EXPECT_EQ(inner->GetComponent<Canvas>()->rootSortingCanvas(), canvas);
}

TEST_F(DrawListTest, ClipsIntersectAndGroupsCombine) {
    GameObject* view = Box("view", root, 100, 100, 200, 200);
    view->AddComponent<RectMask2D>();
    view->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Box("inner", view, 150, 150, 100, 100);  // world 250..350
    inner->AddComponent<RectMask2D>();
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    innerGroup->interactable = false;
    Image* img = ImageBox("img", inner, 0, 0, 10, 10);
    img->color = {1, 1, 1, 0.8f};

    auto items = CollectDrawList();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].clip.has_value());
    const Rect clip = *items[0].clip;
    EXPECT_EQ((std::vector<float>{clip.x, clip.y, clip.width, clip.height}), (std::vector<float>{250, 250, 50, 50}));
    EXPECT_FLOAT_EQ(items[0].alpha, 0.25f);
    EXPECT_FALSE(items[0].interactable);
    EXPECT_TRUE(items[0].blocksRaycasts);
    EXPECT_FLOAT_EQ(img->EffectiveColor().a, 0.2f);

    // Cutting off the parent groups leaves only the inner 0.5. With a tint alpha of 0.5 the result
    // is 0.8 * 0.5 * 0.5 = 0.2.
    innerGroup->ignoreParentGroups = true;
    items = CollectDrawList();
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    img->tint = {0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(img->EffectiveColor(), (Color{0.5f, 0.5f, 0.5f, 0.2f}));
}

// The scene mixes the cases where a cache could differ from a plain search: overlap, a graphic
// that is no raycast target, a child clipped by its mask, a group that lets rays through, a
// rotated bar and a rect scaled to zero width.
TEST_F(DrawListTest, TheRaycastCacheHitsWhatEachSingleRaycastHits) {
    ImageBox("back", root, 0, 0, 720, 1280);
    ImageBox("overlap", root, 100, 100, 300, 300);
    Image* passThrough = ImageBox("passThrough", root, 200, 200, 300, 300);
    passThrough->raycastTarget = false;
    GameObject* view = Box("view", root, 400, 600, 200, 200);
    view->AddComponent<RectMask2D>();
    ImageBox("clipped", view, -100, -100, 400, 400);
    GameObject* ghost = Box("ghost", root, 0, 900, 300, 300);
    ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    ImageBox("ghostImage", ghost, 0, 0, 300, 300);
    Image* bar = ImageBox("bar", root, 360, 1000, 200, 20);
    bar->transform()->pivot = {0.5f, 0.5f};
    bar->transform()->localEulerAngles.z = 30;
    Image* flat = ImageBox("flat", root, 500, 100, 100, 100);
    flat->transform()->localScale = {0, 1, 1};

    const std::vector<DrawItem> items = CollectDrawList();
    const RaycastCache cache(items);
    // The grid starts and ends 10 units outside the canvas, so points beyond its edges are
    // compared too.
    for (float x = -10; x <= 730; x += 15)
        for (float y = -10; y <= 1290; y += 15) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            EXPECT_EQ(cache.Topmost({x, y}), RaycastTopmost(items, {x, y}));
        }
}

}  // namespace
}  // namespace engine::ui_test
