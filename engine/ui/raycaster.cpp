/*
 * Hit-tests canvas points against a draw list, walking it backwards because the last item is drawn
 * on top. RaycastTopmost inverts matrices as it goes, while RaycastCache inverts them once in its
 * constructor and then serves many points. Both apply the same conditions in separate code, so a
 * change to one must be repeated in the other.
 */
#include "engine/ui/raycaster.h"

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

bool Hits(const DrawItem& item, Vector2 p) {
    if (!item.graphic->raycastTarget || !item.blocksRaycasts) return false;
    if (item.clip && !item.clip->Contains(p)) return false;
    return RectContainsWorldPoint(item.graphic->transform(), p);
}

}  // namespace

bool RectContainsWorldPoint(const Transform* transform, Vector2 world) {
    Matrix2D m = transform->LocalToWorldMatrix();
    // A zero determinant means the matrix has no inverse, so this test must come before Inverse().
    if (m.a * m.d - m.b * m.c == 0) return false;  // scaled to nothing
    return transform->rect().Contains(m.Inverse().Apply(world));
}

Graphic* RaycastTopmost(const std::vector<DrawItem>& items, Vector2 canvasPos) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, canvasPos)) return it->graphic;
    return nullptr;
}

RaycastCache::RaycastCache(const std::vector<DrawItem>& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        Matrix2D m = it->graphic->transform()->LocalToWorldMatrix();
        if (m.a * m.d - m.b * m.c == 0) continue;  // scaled to nothing
        // The entry points into the caller's vector, which must outlive the cache and not
        // reallocate.
        entries_.push_back({&*it, m.Inverse()});
    }
}

Graphic* RaycastCache::Topmost(Vector2 canvasPos) const {
    for (const Entry& entry : entries_) {
        if (entry.item->clip && !entry.item->clip->Contains(canvasPos)) continue;
        if (entry.item->graphic->transform()->rect().Contains(entry.worldToLocal.Apply(canvasPos))) return entry.item->graphic;
    }
    return nullptr;
}

}  // namespace engine
