// A rectangle of whole output pixels (x, y the top-left corner).
#pragma once

#include <algorithm>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
    long area() const { return empty() ? 0 : static_cast<long>(w) * h; }
    PixelRect Intersect(const PixelRect& o) const {
        int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rect holding both; an empty side is ignored.
    PixelRect Union(const PixelRect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool Overlaps(const PixelRect& o) const { return !Intersect(o).empty(); }
    bool Contains(const PixelRect& o) const { return Intersect(o) == o; }
};

}  // namespace engine
