// The level text of game 3: one [colour, order] pair per cell in index order, written
// "[[c,o],[c,o],...]]" with blanks allowed around every number and bracket.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace G3LevelText {

using Pair = std::array<int, 2>;  // [colour, order]

// Reads `text` as exactly `cellCount` pairs with colours 1..`colorCount` and orders from 0. On any
// fault `pairs` is left empty, `error` says what and where, and the result is false.
bool Parse(std::string_view text, int cellCount, int colorCount, std::vector<Pair>& pairs, std::string& error);

}  // namespace G3LevelText
