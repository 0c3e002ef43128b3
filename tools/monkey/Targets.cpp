/*
 * Works out where a simulated press would land on the current screen. ReachableTargets takes one
 * snapshot of the draw list, maps raycastable graphics to the objects that handle their presses,
 * then tries points on each object until a hit test leads back to it. Cells of a board without
 * such handlers are added last, tested against the same snapshot. The draw list, raycast cache and
 * handler answers belong to a single call, so they must not be kept across frames.
 */
#include "tools/monkey/Targets.h"

#include <cmath>
#include <map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "games/line_connect/view/G3BoardManager.h"

namespace monkey {
namespace {

bool TakesPointer(const engine::Component* c) {
    return dynamic_cast<const engine::IPointerClickHandler*>(c) || dynamic_cast<const engine::IPointerDownHandler*>(c) ||
           dynamic_cast<const engine::IBeginDragHandler*>(c) || dynamic_cast<const engine::IDragHandler*>(c);
}

bool HasHandler(const engine::GameObject* o) {
    for (auto& c : o->components())
        if (c->isActiveAndEnabled() && TakesPointer(c.get())) return true;
    return false;
}

// The hit object or its nearest ancestor with an active pointer handler: where a press lands. The
// answers of one look at the screen are kept, as many graphics share their ancestors.
class HandlerOwners {
public:
    // Recurses towards the root and stores the answer for every object passed on the way, so a
    // sibling's lookup stops at the shared parent. A null answer is stored too, which is why the
    // lookup tests for the entry and not for its value.
    engine::GameObject* Of(engine::GameObject* from) {
        if (!from) return nullptr;
        auto it = owners_.find(from);
        if (it != owners_.end()) return it->second;
        engine::GameObject* owner = HasHandler(from) ? from : Of(from->parent());
        owners_[from] = owner;
        return owner;
    }

private:
    std::map<const engine::GameObject*, engine::GameObject*> owners_;
};

// A button or toggle settles the kind at once, while a drag handler only marks it and the loop
// goes on, so a control later in the component list still wins. With neither, the target keeps its
// default kind.
void Classify(const engine::GameObject* owner, Target& target) {
    for (auto& c : owner->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* control = dynamic_cast<const engine::Selectable*>(c.get());
            control && (dynamic_cast<const engine::Button*>(control) || dynamic_cast<const engine::Toggle*>(control))) {
            target.kind = Target::Kind::Control;
            target.interactable = control->IsInteractable();
            return;
        }
        if (dynamic_cast<const engine::IDragHandler*>(c.get())) target.kind = Target::Kind::Drag;
    }
}

bool OnScreen(const engine::DrawItem& item, engine::Vector2 p) {
    engine::Vector2 size = item.canvas ? item.canvas->referenceResolution : engine::Vector2{720, 1280};
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

// An object counts as within itself, so a hit on the root passes.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

// Game 3's board polls the pointer: a press on a cell with nothing of another object over it is its.
void AddPolledCells(const engine::RaycastCache& hits, std::vector<Target>& out) {
    G3BoardGenerator* model = G3BoardGenerator::GetInstance();
    G3BoardManager* board = model ? model->GetComponent<G3BoardManager>() : nullptr;
    if (!board || !board->isActiveAndEnabled() || !board->gameBox) return;
    for (const auto& cell : board->Boards()) {
        if (!cell) continue;
        const auto corners = cell->transform()->GetWorldCorners();
        const engine::Vector2 centre = (corners[0].xy() + corners[2].xy()) / 2;
        engine::Graphic* hit = hits.Topmost(centre);
        // A cell whose centre hits nothing is dropped as well, not just one covered by another
        // object.
        if (!hit || !IsWithin(hit->gameObject(), board->gameBox.get())) continue;
        Target target;
        target.object = cell->gameObject();
        target.point = centre;
        target.kind = Target::Kind::Cell;
        // Corners 0 and 2 are opposite: x values of 100 and 180 give a centre of 140 and a size of
        // 80. The absolute value keeps the size positive if the cell is mirrored.
        target.cellSize = std::abs(corners[2].x - corners[0].x);
        out.push_back(target);
    }
}

}  // namespace

std::vector<Target> ReachableTargets(std::mt19937& rng) {
    const std::vector<engine::DrawItem> items = engine::CollectDrawList();
    const engine::RaycastCache hits(items);
    HandlerOwners handlers;
    // Each owner once, through its topmost graphic.
    std::map<engine::GameObject*, const engine::DrawItem*> owners;
    std::vector<engine::GameObject*> order;
    // Walks from front to back, so the first graphic met for an owner is its topmost. The stored
    // pointers lead into items, which must stay unchanged until the end.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        engine::GameObject* owner = handlers.Of(it->graphic->gameObject());
        if (!owner || owners.count(owner)) continue;
        owners[owner] = &*it;
        order.push_back(owner);
    }
    // Keeps random points off the outer tenth of the rect: a width of 100 gives offsets from 10 to
    // 90.
    std::uniform_real_distribution<float> unit(0.1f, 0.9f);
    std::vector<Target> out;
    // The owners were gathered front to back, so reading them in reverse restores draw order.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        engine::GameObject* owner = *it;
        const engine::DrawItem& item = *owners[owner];
        const engine::Transform* t = item.graphic->transform();
        const engine::Rect r = t->rect();
        const engine::Matrix2D m = t->LocalToWorldMatrix();
        // Three random points, then the centre; an owner for which all four fail is left out.
        for (int attempt = 0; attempt < 4; ++attempt) {
            engine::Vector2 local = attempt == 3 ? r.center()
                                                 : engine::Vector2{r.x + r.width * unit(rng), r.y + r.height * unit(rng)};
            engine::Vector2 p = m.Apply(local);
            if (!OnScreen(item, p)) continue;
            engine::Graphic* hit = hits.Topmost(p);
            // Compares owners, not graphics, because the topmost hit may be a child, such as a
            // label, whose press still goes to this owner.
            if (!hit || handlers.Of(hit->gameObject()) != owner) continue;
            Target target;
            target.object = owner;
            target.point = p;
            Classify(owner, target);
            out.push_back(target);
            break;
        }
    }
    AddPolledCells(hits, out);
    return out;
}

// With three parts, a/b/c/d becomes b/c/d. The object's own name is kept even when parts is below
// one.
std::string ShortPath(const engine::GameObject* object, int parts) {
    if (!object) return "-";
    std::string path = object->name;
    int shown = 1;
    for (const engine::GameObject* o = object->parent(); o && shown < parts; o = o->parent(), ++shown)
        path = o->name + "/" + path;
    return path;
}

}  // namespace monkey
