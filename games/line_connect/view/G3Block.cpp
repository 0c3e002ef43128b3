/*
 * Paints a cell's background from a palette that is chosen anew on each SetColor call, so a
 * changed skin shows at the next recolouring.
 */
#include "games/line_connect/view/G3Block.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/profile/GM.h"

REGISTER_COMPONENT(G3Block);

void G3Block::Bind(engine::Fields& f) {
    BindImage(f);
    f.Field("colors", colors);
    f.Field("colors2", colors2);
}

void G3Block::Init(int idx, int c) {
    index = idx;
    SetPosition(idx);
    SetColor(c);
}

const std::vector<engine::Color>& G3Block::Palette() const {
    return GM::GetInstance().SkinID() == SECOND_SKIN ? colors2 : colors;
}

void G3Block::SetColor(int c) {
    const std::vector<engine::Color>& palette = Palette();
    // Levels are checked against the palettes when they load, so a miss here is a template fault.
    if (c < 0 || c >= static_cast<int>(palette.size())) {
        // The square keeps its previous colour and index.
        engine::Debug::LogError("game 3 cell colour " + std::to_string(c) + " is not in the cell palette");
        return;
    }
    // Stored even without an image, so Color() still reports the last accepted index.
    color = c;
    if (img_block) img_block->color = palette[c];
}
