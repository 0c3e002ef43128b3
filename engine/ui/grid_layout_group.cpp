/*
 * Arranges active children in a grid and repeats the work only when its inputs change. LateUpdate
 * compares a fresh snapshot of children, rect size and settings with the one stored by the last
 * Layout, unless the dirty flag already forces a run. Layout first derives the cell counts, then
 * the size of the occupied block and its aligned start, and finally turns each child's index into
 * a column and row. Positions are computed with y downwards and converted to the transform's y-up
 * anchoring at the end.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "engine/data/fields.h"

namespace engine {

REGISTER_COMPONENT(GridLayoutGroup);

namespace {

std::vector<GameObject*> LayoutChildren(const GameObject* object) {
    std::vector<GameObject*> out;
    for (auto& c : object->children())
        if (c->activeSelf()) out.push_back(c.get());
    return out;
}

// Places the child along one axis, measured from the parent's top-left corner (y downwards).
void SetChildAlongAxis(Transform* t, int axis, float pos, float size) {
    t->anchorMin = t->anchorMax = {0, 1};
    if (axis == 0) {
        t->sizeDelta.x = size;
        // The anchored position locates the pivot, so the part of the size before it is added: pos
        // 10, size 100 and pivot 0.5 give 60.
        t->anchoredPosition.x = pos + size * t->pivot.x;
    } else {
        t->sizeDelta.y = size;
        // Negated because anchored y grows upwards, and 1 - pivot.y is the share of the height
        // above the pivot.
        t->anchoredPosition.y = -pos - size * (1 - t->pivot.y);
    }
}

}  // namespace

void GridLayoutGroup::Bind(Fields& f) {
    std::vector<int> pad{padding.left, padding.right, padding.top, padding.bottom};
    f.Field("padding", pad);
    // Padding is replaced only as a whole, so a list of the wrong length cannot leave it half
    // changed.
    if (pad.size() == 4) padding = {pad[0], pad[1], pad[2], pad[3]};
    else Debug::LogWarning("GridLayoutGroup: padding needs four numbers [left, right, top, bottom]; kept as it was");
    f.Field("cellSize", cellSize);
    f.Field("spacing", spacing);
    f.Field("startCorner", startCorner);
    f.Field("startAxis", startAxis);
    f.Field("childAlignment", childAlignment);
    f.Field("constraint", constraint);
    f.Field("constraintCount", constraintCount);
}

void GridLayoutGroup::OnEnable() { dirty_ = true; }

void GridLayoutGroup::LateUpdate() {
    // Child order is part of the snapshot, so reordering triggers a layout. A child's own position
    // is not, so moving one stays in effect until something else causes a layout.
    if (dirty_ || TakeSnapshot() != last_) Layout();
}

GridLayoutGroup::Snapshot GridLayoutGroup::TakeSnapshot() const {
    Snapshot s{{}, transform()->size(), padding, cellSize, spacing, startCorner, startAxis, childAlignment,
               constraint, constraintCount};
    for (GameObject* c : LayoutChildren(gameObject())) s.children.push_back(c);
    return s;
}

void GridLayoutGroup::Layout() {
    dirty_ = false;
    // Stored before the early return below, so an empty grid also counts as laid out and is not
    // repeated every frame.
    last_ = TakeSnapshot();
    std::vector<GameObject*> children = LayoutChildren(gameObject());
    int count = static_cast<int>(children.size());
    if (count == 0) return;

    Vector2 size = transform()->size();
    int fixed = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    auto fit = [](float space, float cell, float gap) {
        // A step of zero or less would break the division. The huge count is clamped to the number
        // of children further down.
        if (cell + gap <= 0) return INT_MAX;
        // n cells need only n - 1 gaps, so one gap is added to the space first: 320 wide with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term absorbs float rounding
        // at an exact fit.
        return std::max(1, Mathf::FloorToInt((space + gap + 0.001f) / (cell + gap)));
    };
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixed;
        // Rounds up so a partial row counts: 7 children in 3 columns need 3 rows.
        cellsY = Mathf::CeilToInt(count / static_cast<float>(cellsX) - 0.001f);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixed;
        cellsX = Mathf::CeilToInt(count / static_cast<float>(cellsY) - 0.001f);
    } else {
        cellsX = fit(size.x - (padding.left + padding.right), cellSize.x, spacing.x);
        cellsY = fit(size.y - (padding.top + padding.bottom), cellSize.y, spacing.y);
    }

    // The corner's value encodes both directions: LowerRight is 3, so both the column and the row
    // are mirrored.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, usedX, usedY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Only occupied cells count for alignment: 3 children where 5 columns fit use 3. The count
        // is at least 1 here, which keeps the clamp bounds in order.
        usedX = std::clamp(cellsX, 1, count);
        usedY = std::clamp(cellsY, 1, Mathf::CeilToInt(count / static_cast<float>(perMainAxis)));
    } else {
        perMainAxis = cellsY;
        usedY = std::clamp(cellsY, 1, count);
        usedX = std::clamp(cellsX, 1, Mathf::CeilToInt(count / static_cast<float>(perMainAxis)));
    }

    Vector2 required{usedX * cellSize.x + (usedX - 1) * spacing.x, usedY * cellSize.y + (usedY - 1) * spacing.y};
    int align = static_cast<int>(childAlignment);
    // The anchor's value splits into column (% 3) and row (/ 3), each giving 0, half or all of the
    // free space. MiddleCenter is 4, so 80 spare units shift the block by 40.
    float startX = padding.left + (size.x - required.x - (padding.left + padding.right)) * (align % 3) * 0.5f;
    float startY = padding.top + (size.y - required.y - (padding.top + padding.bottom)) * (align / 3) * 0.5f;

    for (int i = 0; i < count; ++i) {
        // With 3 cells per row, child 4 lands in column 1 of row 1.
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        Transform* t = children[i]->transform();
        SetChildAlongAxis(t, 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(t, 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
