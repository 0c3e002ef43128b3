/*
 * Keeps a tile's digit and its picture in step. Awake pairs the two template lists into the lookup
 * that SetNumber reads, while Value and DigitOf convert between digits and plain numbers.
 */
#include "games/number_merge/numbermatch/NumberControl.h"

#include <algorithm>

#include "engine/data/fields.h"

REGISTER_COMPONENT(NumberControl);

void NumberControl::Bind(engine::Fields& f) {
    f.Field("numberSpriteNumbers", numberSpriteNumbers);
    f.Field("numberSpriteArry", numberSpriteArry);
    f.Field("sprite", sprite);
}

void NumberControl::Awake() {
    for (size_t i = 0; i < numberSpriteNumbers.size() && i < numberSpriteArry.size(); ++i)
        numberSpriteDict.emplace(static_cast<NmberDigit>(numberSpriteNumbers[i]), numberSpriteArry[i]);
}

int NumberControl::Value(NmberDigit digit) {
    const int d = static_cast<int>(digit);
    if (d >= static_cast<int>(NmberDigit::ONE) && d <= static_cast<int>(NmberDigit::TEN_TEN)) return d + 1;
    // ADD_ONE has the value 20, so ADD_TWO gives 21 - 20 + 1 = 2.
    if (d >= static_cast<int>(NmberDigit::ADD_ONE) && d <= static_cast<int>(NmberDigit::ADD_THREE))
        return d - static_cast<int>(NmberDigit::ADD_ONE) + 1;
    return 0;
}

NumberControl::NmberDigit NumberControl::DigitOf(int number) {
    return static_cast<NmberDigit>(std::clamp(number, 1, kMaxNumber) - 1);
}

void NumberControl::SetNumber(NmberDigit newNumber) {
    number = newNumber;
    auto it = numberSpriteDict.find(newNumber);
    // A digit without a picture still becomes the tile's number; only the old picture remains.
    if (it != numberSpriteDict.end() && sprite) sprite->sprite = it->second;
}
