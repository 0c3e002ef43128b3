// One tile of the number-match board or of its "+n" queue: its cell, its type, its number picture
// and clearing parts, its slide, and the press and release that tap a board tile.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_events.h"
#include "games/number_merge/numbermatch/Game.h"

class NumberClear;
class NumberControl;

class NumberObj : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  public:
    COMPONENT_TYPE(NumberObj)

    static constexpr float kPressedScale = 0.9f;

    void Init(int x, int y, Game* game, Game::NumType type);
    // Sets the cell at once and slides there linearly, ending exactly on the cell's point; a time of
    // 0 or less places the tile at once.
    void Move(int newX, int newY, float time);
    // Sets the cell and the place at once.
    void Place(int newX, int newY);

    bool CanSetNumber() const { return numberComponent != nullptr; }
    bool CanClear() const { return clearCompoent != nullptr; }
    bool CanMove() const { return type != Game::NumType::EMPTY; }
    bool IsClearing() const;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    int X() const { return x; }
    int Y() const { return y; }
    Game::NumType Type() const { return type; }
    NumberControl* NumberComponent() const { return numberComponent; }
    NumberClear* ClearCompoent() const { return clearCompoent; }
    // The scale the tile rests at (its template's; the first "+n" tile doubles it).
    engine::Vector3 RestScale() const { return restScale_; }
    void SetRestScale(engine::Vector3 scale);

  private:
    int x = 0;
    int y = 0;
    Game::NumType type = Game::NumType::EMPTY;
    engine::Ref<Game> game;
    NumberControl* numberComponent = nullptr;
    NumberClear* clearCompoent = nullptr;
    engine::TweenHandle slide_;
    engine::Vector3 restScale_{1, 1, 1};
};
