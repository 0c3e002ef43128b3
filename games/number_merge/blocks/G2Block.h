// One numbered cell of game 2's 7 x 5 board: the number with a font size by digit count, a background
// colour by the number's power of two, a tap for props, slides, the score popup and the fades of the
// game list's idle demo.
//
// Move, DelayMove, FadeOut and FadeIn return tweens that are not yet played: the caller plays them or
// places them in its own sequence.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

class G2Block;

// The game-2 board model as its blocks see it. The model registers itself with SetCurrent while it
// lives; without one a tap does nothing and a merged block is only hidden.
class G2BlockHost {
  public:
    virtual ~G2BlockHost() = default;
    virtual bool IsPlaying() const = 0;
    // The board is held for a prop: only then does a tap on a block act.
    virtual bool IsPropSelected() const = 0;
    // Runs the model's DoClickBlock.
    virtual void ClickBlock(G2Block* block) = 0;
    virtual void FreeBlock(engine::GameObject* obj) = 0;

    static G2BlockHost* Current() { return current_; }
    static void SetCurrent(G2BlockHost* host) { current_ = host; }

  private:
    static inline G2BlockHost* current_ = nullptr;
};

class G2Block : public engine::Component {
  public:
    COMPONENT_TYPE(G2Block)
    void Bind(engine::Fields& f) override;

    static constexpr int kCellSize = 110;
    static engine::Vector3 CellPosition(int row, int col);
    static engine::Vector3 CellPosition(int index);
    // k with 2^k = value for the powers of two from 4 on, 1 for 0, 1, 2 and odd values; other even
    // values take their highest power of two.
    static int Exponent(int value);

    void Init(int number, int idx);
    void setNum(int number);
    void SetPosition(int index);
    void SetPosition(int row, int col);
    engine::Tween Move(int index);
    engine::Tween DelayMove(int index, float time);
    engine::Color GetCurrentColor() const;
    void ShowScore();
    engine::Sequence FadeOut();
    engine::Sequence FadeIn();
    void HideNumber();
    void AddClickListener();
    void RemoveClick();
    void OnClick();

    int Number() const { return number; }
    void SetNumber(int value) { number = value; }
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }

    std::vector<engine::Color> colors;
    engine::Ref<engine::Image> img_block;
    engine::Ref<engine::Text> txt_number;
    std::string prefabScore;
    std::vector<int> fontSizes;  // by digit count - 1

  private:
    void ReportTemplateError(const char* what);

    int number = 1;
    int index = -1;
    bool reportedTemplateError_ = false;
};
