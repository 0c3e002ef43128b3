/*
 * Checks how anchors, pivot, size, rotation and scale combine into local and world positions, and
 * how setters turn a wanted result back into the stored fields. Tests write the layout fields
 * directly and read the derived values straight away, without stepping a frame. Expected numbers
 * are worked out by hand from the parent's rect.
 */
#include <gmock/gmock.h>

#include "core_fixture.h"

namespace engine::test {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(CoreTest, RectLayoutPlacesThePivotFromAnchors) {
    // Size is the anchor span of the parent plus sizeDelta, rectMin is minus pivot times size, and
    // the position starts from the pivot's place within the anchor span. For the left strip the
    // height is 100 - 20 = 80, rectMin.y is -0.25 * 80 = -20, and the position is (-100 + 2, -50 +
    // 0.25 * 100) = (-98, -25).
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vector2 size, rectMin, localPosition;
    };
    // The parent is 200 x 100 with a centred pivot, so its rect spans (-100,-50)..(100,50).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {20, 10}, {20, 10}, {-10, -5}, {10, 5}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {3, 4}, {-20, -10}, {180, 90}, {-90, -45}, {3, 4}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 20}, {30, 20}, {0, 0}, {-95, -45}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 20}, {30, 20}, {-30, -20}, {95, 45}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {200, 40}, {-100, -40}, {0, 50}},
        {"left strip, pivot off centre", {0, 0}, {0, 1}, {0, 0.25f}, {2, 0}, {50, -20}, {50, 80}, {0, -20}, {-98, -25}},
    };
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->sizeDelta = {200, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = GameObject::Create(c.name, parent)->transform();
        t->anchorMin = c.anchorMin;
        t->anchorMax = c.anchorMax;
        t->pivot = c.pivot;
        t->anchoredPosition = c.anchored;
        t->sizeDelta = c.sizeDelta;
        ExpectNear(t->size(), c.size);
        ExpectNear(t->rect().min(), c.rectMin);
        ExpectNear(t->localPosition().xy(), c.localPosition);
        // With fixed anchors, a move of (1, -2) in local space must change anchoredPosition by the
        // same amount; z is kept as given.
        t->SetLocalPosition({c.localPosition.x + 1, c.localPosition.y - 2, 3});
        ExpectNear(t->anchoredPosition, c.anchored + Vector2{1, -2});
        EXPECT_EQ(t->localPosition().z, 3);
    }
}

TEST_F(CoreTest, WorldGeometryUnderARotatedScaledParent) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->anchoredPosition = {100, 50};
    parent->localEulerAngles = {0, 0, 90};
    parent->localScale = {2, 2, 1};
    GameObject* childObject = GameObject::Create("child", parent->gameObject());
    Transform* child = childObject->transform();
    child->sizeDelta = {20, 10};
    child->anchoredPosition = {10, 0};

    // The child's (10, 0) is doubled to (20, 0), turned by 90 degrees to (0, 20) and added to
    // (100, 50).
    ExpectNear(child->position().xy(), {100, 70});
    // The same steps apply to corners: bottom-left (-10, -5) from the child's pivot becomes (-20,
    // -10), then (10, -20), and lands at (110, 50).
    const auto corners = child->GetWorldCorners();
    ExpectNear(corners[0].xy(), {110, 50});  // bottom-left
    ExpectNear(corners[1].xy(), {90, 50});   // top-left
    ExpectNear(corners[2].xy(), {90, 90});   // top-right
    ExpectNear(corners[3].xy(), {110, 90});  // bottom-right
    EXPECT_NEAR(child->eulerZ(), 90, 1e-4f);
    EXPECT_EQ(child->lossyScale(), (Vector3{2, 2, 1}));

    ExpectNear(child->InverseTransformPoint(child->TransformPoint({3, -4, 0})).xy(), {3, -4});
    child->SetPosition({50, 60, 0});
    ExpectNear(child->position().xy(), {50, 60});

    GameObject* loose = GameObject::Create("loose");
    loose->transform()->SetLocalPosition({30, 40, 0});
    // Passing true keeps the world position, so the local values are recomputed under the rotated
    // and scaled parent. Passing false below gives no such promise.
    loose->SetParent(childObject, true);
    ExpectNear(loose->transform()->position().xy(), {30, 40});
    loose->SetParent(nullptr, false);
    ExpectNear(loose->transform()->position().xy(), loose->transform()->anchoredPosition);
}

TEST_F(CoreTest, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->sizeDelta = {200, 100};
    Transform* t = GameObject::Create("child", parent)->transform();
    t->anchorMin = {0, 0.5f};
    t->anchorMax = {1, 0.5f};
    // True selects the width. The anchors already span the parent's 200, so a width of 150 needs a
    // sizeDelta of -50; the vertical span is zero, so the height is stored as it is.
    t->SetSizeWithCurrentAnchors(true, 150);
    t->SetSizeWithCurrentAnchors(false, 30);
    EXPECT_EQ(t->sizeDelta, (Vector2{-50, 30}));
    ExpectNear(t->size(), {150, 30});
}

}  // namespace
}  // namespace engine::test
