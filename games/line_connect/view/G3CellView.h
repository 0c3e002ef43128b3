// What the two cell views of the game-3 board share: the cell they stand for and their place and
// size on the board. A cell in row r, column c of cells w x h sits at
//   x = c * w + w / 2 - 282,  y = 281 - r * h - h / 2
// in the board's layers, row 0 at the top.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

class G3CellView : public engine::Component {
public:
    int Index() const { return index; }
    int Row() const { return row; }
    int Col() const { return col; }
    float Width() const { return width; }
    float Height() const { return height; }

    // By the running board's column count.
    void SetPosition(int index);
    void SetPosition(int row, int col);
    void SetContentSize(float x, float y);
    engine::Vector3 GetPosition() const;

    engine::Ref<engine::Image> img_block;

protected:
    void BindImage(engine::Fields& f);

    int index = 0;
    int row = 0;
    int col = 0;
    float width = 0;
    float height = 0;
};
