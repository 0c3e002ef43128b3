// Places the active children of its object in a grid of equal cells, inside the object's rect less
// the padding. Cells fill along startAxis from startCorner; the column or row count is fixed by the
// constraint or, when Flexible, as many as fit. The block of cells is aligned in the rect by
// childAlignment. Children are anchored at the top-left corner and sized to the cell.
// Layout runs in LateUpdate when the children, the rect or a setting changed, or at once by Layout().
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

class GridLayoutGroup : public Component {
public:
    COMPONENT_TYPE(GridLayoutGroup)
    void Bind(Fields& f) override;
    void OnEnable() override;
    void LateUpdate() override;

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    RectOffset padding;  // template field "padding": [left, right, top, bottom]
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // at least 1

    void SetLayoutDirty() { dirty_ = true; }
    void Layout();

private:
    struct Snapshot {
        std::vector<const GameObject*> children;
        Vector2 size;
        RectOffset padding;
        Vector2 cellSize, spacing;
        Corner startCorner;
        Axis startAxis;
        TextAnchor childAlignment;
        Constraint constraint;
        int constraintCount;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot TakeSnapshot() const;

    bool dirty_ = true;
    Snapshot last_{};
};

}  // namespace engine
