/*
 * Instantiates life tiles at their slot markers and moves the row forward by one slot. Both
 * functions take position and scale from the markers, so the two vectors must cover the same
 * slots. ShiftUp updates the row at once and leaves the tweens to catch up.
 */
#include "games/number_merge/game1/LifeTiles.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/tween/tweens.h"

namespace LifeTiles {
namespace {
constexpr const char* kTemplate = "Prefabs/G00105";
}  // namespace

G1BlockEvent* Make(int value, int slot, engine::GameObject* parent, const Slots& slots) {
    engine::GameObject* obj = engine::Templates::Instantiate(kTemplate, parent);
    G1BlockEvent* tile = obj ? obj->GetComponent<G1BlockEvent>() : nullptr;
    if (!tile) {
        engine::Debug::LogError(std::string("game 1: the life tile template has no G1BlockEvent: ") + kTemplate);
        if (obj) engine::Destroy(obj);
        return nullptr;
    }
    tile->Init(value, slot);
    const engine::Transform* marker = slots[slot]->transform();
    obj->transform()->SetLocalPosition(marker->localPosition());
    obj->transform()->localScale = marker->localScale;
    return tile;
}

// [a, b, c, d, e] becomes [b, c, d, e, empty]. The reference to a is simply overwritten, so the
// caller must already have taken charge of that tile.
void ShiftUp(Row& row, const Slots& slots, float seconds) {
    for (int i = 0; i + 1 < static_cast<int>(row.size()); ++i) {
        row[i] = row[i + 1];
        G1BlockEvent* next = row[i].get();
        if (!next) continue;
        next->SetIndex(i);
        engine::GameObject* obj = next->gameObject();
        // A slide still running from an earlier shift would pull the tile toward its old slot.
        engine::Tweens::Kill(obj);
        const engine::Transform* slot = slots[i]->transform();
        engine::Sequence slide;
        slide.Append(engine::Tweens::LocalMove(obj, slot->localPosition(), seconds))
            .Join(engine::Tweens::Scale(obj, slot->localScale, seconds))
            .SetTarget(obj);
        if (i == 0) {
            engine::Ref<G1BlockEvent> ref(next);
            slide.AppendCallback([ref] {
                if (ref) ref->SetDisableDrag(false);
            });
        }
        slide.Play();
    }
    row.back() = nullptr;
}

}  // namespace LifeTiles
