// Ties a board cell to its cell in the path grid of a merge animation; games 1 and 2 build these
// over a merged group's bounding box.
#pragma once

struct sGridRMD {
    int gameRow = 0;
    int gameCol = 0;
    int gridRow = 0;
    int gridCol = 0;
    sGridRMD(int gr, int gc, int r, int c) : gameRow(gr), gameCol(gc), gridRow(r), gridCol(c) {}
};
