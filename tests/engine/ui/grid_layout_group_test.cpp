/*
 * Checks how a grid places and resizes its children, against cell positions worked out by hand.
 * The parameterised fixture builds a 320 x 200 grid with five active children and a hidden one; a
 * case then sets the grid's options, calls Layout directly and compares by index. The last test
 * lets harness frames trigger the layout instead, so it covers how the grid notices changes among
 * its children.
 */
#include "engine/ui/grid_layout_group.h"

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui_test {
namespace {

using Grid = GridLayoutGroup;

struct GridCase {
    const char* name;
    Grid::Corner corner;
    Grid::Axis axis;
    Grid::Constraint constraint;
    int count;
    TextAnchor alignment;
    RectOffset padding;
    std::vector<Vector2> cells;  // top-left of each child from the grid's top-left, y down
};

class GridLayoutTest : public UiTest, public ::testing::WithParamInterface<GridCase> {
protected:
    GridLayoutTest() {
        GameObject* go = Box("grid", root, 0, 0, 320, 200);
        grid = go->AddComponent<Grid>();
        // Three cells and two gaps fill the width exactly, 3 * 100 + 2 * 10 = 320, so a flexible
        // grid must fit three columns with no room to spare.
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        for (int i = 0; i < 6; ++i) children.push_back(GameObject::Create("c" + std::to_string(i), go));
        GameObject* hidden = children[2];
        hidden->SetActive(false);  // skipped by the layout
        // Keeps the indices in step with the expected cells, which have no entry for the hidden
        // child.
        std::erase(children, hidden);
    }
    // Top-left corner of a child measured from the grid's top-left, y down.
    Vector2 CellOf(GameObject* child) const {
        Vector3 tl = child->transform()->GetWorldCorners()[1];
        // World y points up and the grid's top edge is at 200, so this holds for a grid of that
        // height at 0, 0.
        return {tl.x, 200 - tl.y};
    }
    Grid* grid;
    std::vector<GameObject*> children;
};

TEST_P(GridLayoutTest, PlacesActiveChildren) {
    const GridCase& c = GetParam();
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->childAlignment = c.alignment;
    grid->padding = c.padding;
    grid->Layout();
    ASSERT_EQ(children.size(), c.cells.size());
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 at = CellOf(children[i]);
        EXPECT_NEAR(at.x, c.cells[i].x, 1e-3f) << c.name << " child " << i;
        EXPECT_NEAR(at.y, c.cells[i].y, 1e-3f) << c.name << " child " << i;
        EXPECT_EQ(children[i]->transform()->size(), (Vector2{100, 50}));
    }
}

using C = Grid::Corner;
using A = Grid::Axis;
using K = Grid::Constraint;
constexpr TextAnchor UL = TextAnchor::UpperLeft;
// The start corner applies inside the block of used cells, not the whole grid: two rows are 105
// high, so lowerLeft begins at y 55. In centredPadded the block is 210 x 160 in a padded area of
// 310 x 180, so x = 10 + 100 / 2 = 60 and y = 20 + 20 / 2 = 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayoutTest,
    ::testing::Values(
        GridCase{"flexible", C::UpperLeft, A::Horizontal, K::Flexible, 1, UL, {}, {{0, 0}, {110, 0}, {220, 0}, {0, 55}, {110, 55}}},
        GridCase{"upperRight", C::UpperRight, A::Horizontal, K::Flexible, 1, UL, {}, {{220, 0}, {110, 0}, {0, 0}, {220, 55}, {110, 55}}},
        GridCase{"lowerLeft", C::LowerLeft, A::Horizontal, K::Flexible, 1, UL, {}, {{0, 55}, {110, 55}, {220, 55}, {0, 0}, {110, 0}}},
        GridCase{"lowerRight", C::LowerRight, A::Horizontal, K::Flexible, 1, UL, {}, {{220, 55}, {110, 55}, {0, 55}, {220, 0}, {110, 0}}},
        GridCase{"twoColumns", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 2, UL, {}, {{0, 0}, {110, 0}, {0, 55}, {110, 55}, {0, 110}}},
        GridCase{"twoRowsVertical", C::UpperLeft, A::Vertical, K::FixedRowCount, 2, UL, {}, {{0, 0}, {0, 55}, {110, 0}, {110, 55}, {220, 0}}},
        GridCase{"centredPadded", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 2, TextAnchor::MiddleCenter, {10, 0, 20, 0},
                 {{60, 30}, {170, 30}, {60, 85}, {170, 85}, {60, 140}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, GridRelaysOutWhenAChildAppears) {
    GameObject* go = Box("grid", root, 0, 0, 320, 200);
    auto* grid = go->AddComponent<Grid>();
    GameObject* a = GameObject::Create("a", go);
    GameObject* b = GameObject::Create("b", go);
    b->SetActive(false);
    harness.Step();
    // One child is active before and after the swap, so comparing the count alone would miss the
    // change.
    a->SetActive(false);
    b->SetActive(true);
    harness.Step();
    EXPECT_EQ(b->transform()->GetWorldCorners()[1], Vector3(0, 200, 0));
    EXPECT_EQ(b->transform()->size(), grid->cellSize);
}

}  // namespace
}  // namespace engine::ui_test
