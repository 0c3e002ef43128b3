// Number-match room: a 5 x 5 board of number tiles with a queue of five "+n" tiles beside it, shown
// only in a scene of its own (Game, NumberObj, NumberControl, NumberClear).
//
// A tile's number picture: the digit it shows and the sprite of its child "number".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class NumberControl : public engine::Component {
  public:
    COMPONENT_TYPE(NumberControl)
    void Bind(engine::Fields& f) override;
    void Awake() override;

    // The numbers 1 to 20, then "+1", "+2", "+3".
    enum class NmberDigit {
        ONE = 0, TWO, THREE, FOUR, FIVE, SIX, SEVEN, EIGHT, NIGHT, TEN,
        TEN_ONE, TEN_TWO, TEN_THREE, TEN_FOUR, TEN_FIVE, TEN_SIX, TEN_SEVEN, TEN_EIGHT, TEN_NIGHT, TEN_TEN,
        ADD_ONE, ADD_TWO, ADD_THREE,
    };
    static constexpr int kMaxNumber = 20;

    // 1 to 20 for the numbers, 1 to 3 for the "+n" digits, 0 for anything else.
    static int Value(NmberDigit digit);
    // The digit that shows a number of 1 to 20 (clamped).
    static NmberDigit DigitOf(int number);

    // Shows the digit's picture when the tile's list has one.
    void SetNumber(NmberDigit newNumber);
    int GetNumber() const { return Value(number); }
    NmberDigit Number1() const { return number; }

    // The tile's pictures: numberSpriteArry[i] shows the digit numberSpriteNumbers[i] (template
    // fields, one NumberSprite record a pair).
    std::vector<int> numberSpriteNumbers;
    std::vector<std::string> numberSpriteArry;
    engine::Ref<engine::Image> sprite;

  private:
    std::map<NmberDigit, std::string> numberSpriteDict;
    NmberDigit number = NmberDigit::ONE;
};
