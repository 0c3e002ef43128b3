// The level text of a line-connect level: one "[colour,order]" pair per cell in row-major order,
// written "[[c,o],[c,o],...]]". Order 0 marks a colour's two end points; 1, 2, 3 ... run along its
// solution line from the end point that touches the cell numbered 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace levels {

struct CellPair {
    int color = 0;
    int order = 0;
};

// Reads the text strictly (blanks are allowed only around numbers). On failure returns false and
// names the first fault with its character position.
bool ParseLevelText(std::string_view text, std::vector<CellPair>& cells, std::string& error);

std::string FormatLevelText(const std::vector<CellPair>& cells);

// Per cell, the colour of the end point there (order 0), or 0: what the player is given.
std::vector<int> EndPointColors(const std::vector<CellPair>& cells);

}  // namespace levels
