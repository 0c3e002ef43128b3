// One number moved by gravity: the cell it fell from and the cell it landed in. Games 1 and 2 hand
// these to their screens with the drop event.
#pragma once

struct sDropData {
    int srcIdx = 0;
    int dstIdx = 0;
    sDropData() = default;
    sDropData(int src, int dst) : srcIdx(src), dstIdx(dst) {}
    bool operator==(const sDropData&) const = default;
};
