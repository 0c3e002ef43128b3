/*
 * Flattens the object trees into one back-to-front list of graphics. Walk descends depth-first,
 * carrying group state and clip down by value, so siblings do not affect each other, and appends
 * graphics to the layer of the canvas that sorts them. CollectDrawList then orders the layers and
 * joins their items.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <array>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group_state.h"

namespace engine {
namespace {

struct WalkState {
    GroupState groups;
    std::optional<Rect> clip;
};

// A canvas drawing as its own layer: a root canvas, or a sub-canvas with overrideSorting.
struct Layer {
    Canvas* canvas;
    std::vector<DrawItem> items;
};

// The axis-aligned box around the corners, so a rotated mask clips to its bounding box.
Rect WorldRect(const Transform* t) {
    auto corners = t->GetWorldCorners();
    Vector2 lo = corners[0].xy(), hi = lo;
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rects that do not overlap give zero size, never a negative one. The result is still a clip,
// unlike nullopt, which means no clipping.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// One pass over the tree. `layer` is the index of the layer being filled, or -1 above any canvas
// (graphics there are not drawn). Each component is classified once: the casts dominate the cost.
void Walk(const GameObject* object, WalkState state, int layer, std::vector<Layer>& layers) {
    if (!object->activeSelf()) return;
    const GroupState inherited = state.groups;
    std::array<Graphic*, 8> graphics;
    size_t graphicCount = 0;
    bool moreGraphics = false;
    for (auto& c : object->components()) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (graphicCount < graphics.size()) graphics[graphicCount++] = g;
            else moreGraphics = true;
        } else if (auto* canvas = dynamic_cast<Canvas*>(comp)) {
            // The second visit to an object that opened a layer meets the same canvas again;
            // skipping it here stops endless recursion.
            if (layer >= 0 && layers[layer].canvas == canvas) continue;
            if (!canvas->enabled()) return;  // a disabled canvas hides its subtree
            if (layer < 0 || canvas->overrideSorting) {
                // Groups reach into the new layer; clips do not.
                layers.push_back({canvas, {}});
                // Visits the object again from the start with the groups it inherited. Passing
                // state.groups would apply a CanvasGroup listed before the canvas twice, turning
                // an alpha of 0.5 into 0.25.
                Walk(object, {inherited, std::nullopt}, static_cast<int>(layers.size()) - 1, layers);
                return;
            }
        } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
            ApplyGroup(*group, state.groups);
        } else if (auto* mask = dynamic_cast<RectMask2D*>(comp); mask && mask->enabled()) {
            Rect r = WorldRect(object->transform());
            state.clip = state.clip ? Intersect(*state.clip, r) : r;
        }
    }
    // Graphics are added after the component loop, so a group or mask on the same object affects
    // them whatever the component order.
    if (layer >= 0) {
        auto add = [&](Graphic* g) {
            if (g->enabled())
                layers[layer].items.push_back({g, layers[layer].canvas, state.clip, state.groups.alpha,
                                               state.groups.interactable, state.groups.blocksRaycasts});
        };
        for (size_t i = 0; i < graphicCount; ++i) add(graphics[i]);
        // With 10 graphics, the array supplies the first 8 and this second scan adds the 9th and
        // 10th, keeping component order.
        if (moreGraphics) {
            size_t seen = 0;
            for (auto& c : object->components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && ++seen > graphics.size()) add(g);
        }
    }
    for (auto& child : object->children()) Walk(child.get(), state, layer, layers);
}

}  // namespace

std::vector<DrawItem> CollectDrawList() {
    std::vector<Layer> layers;
    for (GameObject* root : AllRootObjects()) Walk(root, {}, -1, layers);
    // Layers are created parent first, so on equal sortingOrder an overriding sub-canvas draws
    // over its whole parent layer. Stability is what keeps that order.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    size_t total = 0;
    for (const Layer& l : layers) total += l.items.size();
    std::vector<DrawItem> out;
    out.reserve(total);
    for (Layer& l : layers) out.insert(out.end(), l.items.begin(), l.items.end());
    return out;
}

}  // namespace engine
