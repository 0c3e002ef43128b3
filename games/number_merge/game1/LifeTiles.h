// The life-tile row shared by the game-1 screen and its tutorial: tiles made from "Prefabs/G00105" in
// their slots, their pointer events sent to the screen, and the row moving up one slot after a move.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "games/number_merge/blocks/G1BlockEvent.h"

namespace LifeTiles {

using Row = std::array<engine::Ref<G1BlockEvent>, 5>;
using Slots = std::vector<engine::Ref<engine::GameObject>>;

// A tile for `value` under `parent`, in slot `slot`'s place and scale, its press, drag and release sent
// to the screen's onBegainDragLife, OnDragLife and OnEndDragLife; nullptr (logged) when the template
// fails.
G1BlockEvent* Make(int value, int slot, engine::GameObject* parent, const Slots& slots);
template <class Screen>
void Bind(G1BlockEvent* tile, Screen* screen) {
    tile->OnDownHandle = [screen](engine::GameObject* o, const engine::PointerEventData& e) { screen->onBegainDragLife(o, e); };
    tile->OnDragHandle = [screen](engine::GameObject* o, const engine::PointerEventData& e) { screen->OnDragLife(o, e); };
    tile->OnUpHandle = [screen](engine::GameObject* o, const engine::PointerEventData& e) { screen->OnEndDragLife(o, e); };
}

// Slot i takes slot i + 1's tile, which slides to its marker in `seconds`; the last slot is emptied.
// The new front tile may be dragged once it arrives.
void ShiftUp(Row& row, const Slots& slots, float seconds);

}  // namespace LifeTiles
