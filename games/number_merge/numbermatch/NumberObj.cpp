/*
 * Keeps a tile's cell, its place on screen and its press feedback together. Game calls Init first,
 * which fetches the parts that CanSetNumber and CanClear test; a release later hands the tile back
 * through AddNumber.
 */
#include "games/number_merge/numbermatch/NumberObj.h"

#include "engine/tween/tweens.h"
#include "games/number_merge/numbermatch/NumberClear.h"
#include "games/number_merge/numbermatch/NumberControl.h"

REGISTER_COMPONENT(NumberObj);

void NumberObj::Init(int x_, int y_, Game* game_, Game::NumType type_) {
    x = x_;
    y = y_;
    game = game_;
    type = type_;
    numberComponent = GetComponent<NumberControl>();
    clearCompoent = GetComponent<NumberClear>();
    restScale_ = transform()->localScale;
}

void NumberObj::SetRestScale(engine::Vector3 scale) {
    restScale_ = scale;
    transform()->localScale = scale;
}

void NumberObj::Move(int newX, int newY, float time) {
    // A slide still under way would keep pulling the tile to its old target, so it is stopped even
    // when the tile is placed at once.
    slide_.Kill();
    x = newX;
    y = newY;
    const engine::Vector3 to = Game::GetNumPos(newX, newY);
    if (time <= 0) {
        transform()->SetLocalPosition(to);
        return;
    }
    slide_ = engine::Tweens::LocalMove(gameObject(), to, time).SetEase(engine::Ease::Linear).Play();
}

void NumberObj::Place(int newX, int newY) {
    Move(newX, newY, 0);
}

bool NumberObj::IsClearing() const {
    return clearCompoent && clearCompoent->IsClearing();
}

void NumberObj::OnPointerDown(const engine::PointerEventData&) {
    // Queue tiles ignore presses, which also keeps the doubled head from being reset to its rest
    // scale.
    if (type != Game::NumType::NORMAL) return;
    transform()->localScale = {restScale_.x * kPressedScale, restScale_.y * kPressedScale, restScale_.z};
}

void NumberObj::OnPointerUp(const engine::PointerEventData&) {
    if (type != Game::NumType::NORMAL) return;
    transform()->localScale = restScale_;
    if (game) game->AddNumber(this);
}
