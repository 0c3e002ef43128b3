// An end point's dot, or a piece of a drawn line, on one game-3 cell. `sprites` are its pictures
// by type: 1 the dot, 2 the horizontal bar, 3 the vertical bar (0, an empty cell, may be left
// empty). A bar is 115 % of a cell long and reaches back into the cell the line came from.
#pragma once

#include <string>
#include <vector>

#include "engine/data/registry.h"
#include "games/line_connect/model/Color_Node.h"
#include "games/line_connect/view/G3CellView.h"

class G3Line : public G3CellView {
public:
    COMPONENT_TYPE(G3Line)
    void Bind(engine::Fields& f) override;
    using Node_type = G3NodeType;
    using Direction = G3Direction;

    static constexpr int HORIZONTAL_BAR = 2;
    static constexpr int VERTICAL_BAR = 3;

    void Init(int idx, int color, Node_type type);
    void SetType(int idx);
    void SetColor(int idx);
    void SetDirection(Direction diec) { direction = diec; }
    void ShowStar();
    void HideStar();
    // Lays the bar's picture along the direction the line travels into this cell.
    void ReloadBlock();

    int Color() const { return color; }
    Node_type Type() const { return type; }
    Direction GetDirection() const { return direction; }
    bool StarShown() const;

    engine::Ref<engine::GameObject> img_star;
    std::vector<std::string> sprites;
    std::vector<engine::Color> colors;

private:
    int color = 0;
    Node_type type = Node_type::NONE;
    Direction direction = Direction::NONE;
};
