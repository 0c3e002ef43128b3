// The floating "+N" that rises from a block when it scores: made from the block's popup template (a
// node with a text child "txt") under the board's container, at the block's place; it destroys itself.
#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace ScorePopup {

enum class Style {
    Pop,   // starts at half size, pops to 1.2 and settles, then rises while its text fades (game 1)
    Rise,  // only rises (game 2)
};

// Returns the popup, or nullptr (logged) when the template does not load.
engine::GameObject* Show(engine::GameObject* block, const std::string& templatePath, const std::string& text,
                         Style style);

}  // namespace ScorePopup
