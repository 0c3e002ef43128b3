/*
 * Draws one cell's share of a line by choosing a picture, a tint and, for a segment, a stretched
 * bar shifted towards the cell the line came from. Init sets up the whole view, and SetType ends
 * in ReloadBlock, which does the layout. SetDirection only stores its value, so a new direction
 * shows after the next SetType or ReloadBlock.
 */
#include "games/line_connect/view/G3Line.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"

REGISTER_COMPONENT(G3Line);

namespace {

// How far a bar reaches beyond its cell, as a share of the cell.
constexpr float kOverlap = 15.f / 100.f;

}  // namespace

void G3Line::Bind(engine::Fields& f) {
    BindImage(f);
    f.Field("img_star", img_star);
    f.Field("sprites", sprites);
    f.Field("colors", colors);
}

// The direction is not reset here: a view used again keeps its last one until SetDirection is
// called.
void G3Line::Init(int idx, int c, Node_type t) {
    index = idx;
    SetPosition(idx);
    SetColor(c);
    SetType(static_cast<int>(t));
    HideStar();
}

// An index outside the list, or one whose picture is empty, keeps the former type and picture; the
// layout is still refreshed.
void G3Line::SetType(int idx) {
    if (idx >= 0 && idx < static_cast<int>(sprites.size()) && !sprites[idx].empty()) {
        if (img_block) img_block->sprite = sprites[idx];
        type = static_cast<Node_type>(idx);
    }
    ReloadBlock();
}

void G3Line::SetColor(int idx) {
    // Levels are checked against the palettes when they load, so a miss here is a template fault.
    if (idx < 0 || idx >= static_cast<int>(colors.size())) {
        engine::Debug::LogError("game 3 line colour " + std::to_string(idx) + " is not in the line palette");
        return;
    }
    color = idx;
    if (img_block) img_block->color = colors[idx];
}

void G3Line::ShowStar() {
    if (img_star) img_star->SetActive(true);
}

void G3Line::HideStar() {
    if (img_star) img_star->SetActive(false);
}

bool G3Line::StarShown() const { return img_star && img_star->activeSelf(); }

void G3Line::ReloadBlock() {
    // Only segments are laid out here, so for other types the image keeps the size and offset it
    // had.
    if (type != Node_type::SEGMENT || !img_block) return;
    const float w = width, h = height;
    engine::Transform* image = img_block->transform();
    image->localZ = -1;
    // A missing bar picture keeps the current sprite, but the size and offset still apply.
    auto lay = [&](int picture, engine::Vector2 size, engine::Vector2 offset) {
        if (picture < static_cast<int>(sprites.size()) && !sprites[picture].empty()) img_block->sprite = sprites[picture];
        image->sizeDelta = size;
        image->anchoredPosition = offset;
    };
    // The offset points against the travel. For RIGHT with w = 100 the bar is 115 long and centred
    // at -50, so it spans -107.5 to 7.5: from just behind the previous cell's centre to just past
    // this one's, which closes the corners.
    switch (direction) {
        case Direction::UP: lay(VERTICAL_BAR, {w, h + h * kOverlap}, {0, -h / 2}); break;
        case Direction::RIGHT: lay(HORIZONTAL_BAR, {w + w * kOverlap, h}, {-w / 2, 0}); break;
        case Direction::DOWN: lay(VERTICAL_BAR, {w, h + h * kOverlap}, {0, h / 2}); break;
        case Direction::LEFT: lay(HORIZONTAL_BAR, {w + w * kOverlap, h}, {w / 2, 0}); break;
        case Direction::NONE:
            image->sizeDelta = {w, h};
            image->anchoredPosition = {0, 0};
            break;
    }
}
