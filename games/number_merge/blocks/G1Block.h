// Blocks room: the number-block views of games 1 and 2, their slides and the merge effects
// (particle burst, score popup), shared by both games' screens and the home screen's records.
//
// One numbered cell of game 1's board: the number, a background colour by number, a box overlay for
// multiples of 5, a tap that reaches the model's DoClickBlock, slides and the score popup. Pooled by
// the game-1 model; also shows record numbers on other screens.
//
// Move, DelayMove and FadeOut return tweens that are not yet played: the caller plays them or places
// them in its own sequence.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

class G1Block : public engine::Component {
  public:
    COMPONENT_TYPE(G1Block)
    void Bind(engine::Fields& f) override;

    static constexpr int kCellSize = 120;
    // Board-local position of a cell's centre.
    static engine::Vector3 CellPosition(int row, int col);
    static engine::Vector3 CellPosition(int index);
    // The background colour's index in `colors` for a value (0..19 for every value).
    static int ColorIndex(int value);
    // The box overlay's index in `boxSprite` for a value; -1 when the overlay stays hidden.
    static int BoxSpriteIndex(int value);

    void Init(int number, int idx);
    void setNum(int number);
    void SetPosition(int index);
    void SetPosition(int row, int col);
    engine::Tween Move(int index);
    engine::Tween DelayMove(int index, float time);
    void ShowScore();
    engine::Sequence FadeOut();
    void StopFade();
    engine::Color GetCurrentColor() const;
    void OnClick();
    void RemoveClick();

    int Number() const { return number; }
    void SetNumber(int value) { number = value; }
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }

    // Template fields.
    std::vector<std::string> boxSprite;  // overlays for 10, 15, 20 and the other multiples of 5
    std::vector<engine::Color> colors;   // at least 20
    engine::Ref<engine::Image> img_block;
    engine::Ref<engine::Text> txt_number;
    std::string prefabScore;
    engine::Ref<engine::Image> img_mask;

  private:
    void SetTextShown(bool shown);

    int number = 1;
    int index = -1;
    bool reportedTemplateError_ = false;
};
