/*
 * Places a cell on the board from a flat index or a row and column, using the size that
 * SetContentSize stored. Call SetContentSize first: SetPosition reads width and height, and a
 * later size change does not move the cell.
 */
#include "games/line_connect/view/G3CellView.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "games/line_connect/model/G3BoardGenerator.h"

void G3CellView::BindImage(engine::Fields& f) { f.Field("img_block", img_block); }

void G3CellView::SetPosition(int idx) {
    const G3BoardGenerator* board = G3BoardGenerator::GetInstance();
    if (!board) {
        engine::Debug::LogError("game 3 cell view placed without a board");
        return;
    }
    // With 5 columns, index 13 gives row 2, column 3. Only row and col are stored; the index
    // member is left to the subclass.
    SetPosition(idx / board->Map_col(), idx % board->Map_col());
}

void G3CellView::SetPosition(int r, int c) {
    row = r;
    col = c;
    transform()->anchoredPosition = {c * width + width / 2 - 282, 281 - r * height - height / 2};
}

void G3CellView::SetContentSize(float x, float y) {
    width = x;
    height = y;
    transform()->sizeDelta = {x, y};
    if (img_block) img_block->transform()->sizeDelta = {x, y};
}

engine::Vector3 G3CellView::GetPosition() const { return transform()->localPosition(); }
