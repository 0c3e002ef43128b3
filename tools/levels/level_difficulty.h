// Estimates how hard a line-connect level is for a player. It solves the level from its end points
// the way a player does: forced moves while there are any. When they run out the player is stuck and
// thinks, with the easiest kind of deduction that helps: a rule of thumb, else a region check, else an
// assumption followed until the board breaks (which rules the assumption out), and when nothing can be
// ruled out a guess whose branches are all played out. The stall lasts until a segment is decided;
// then forced moves go on. The score adds up what the solve took:
//
//   kForcedMoveCost  per segment drawn by a forced move: a line end or a cell with only as many ways
//                    on as it needs, nothing entering another colour or closing a loop, a finished
//                    colour nowhere else
//   kRuleCost        per stall broken by rules of thumb: no 2x2 block of one colour (a line never runs
//                    beside itself in the levels we make), no colour in a cell it could enter from
//                    one side only, no segment that leaves a neighbour fewer ways in or out than it needs
//   kRegionCost      per stall that needed a region check: a colour is struck from the cells it cannot
//                    reach from its end points, a cell takes the colour that is walled off without it
//   kTrialCost       per stall broken by ruling out an assumption with forced moves and a glance
//                    (a cell no colour can pass, a block of one colour, a colour walled off),
//   kDeepTrialCost   per stall whose assumption needed the rules and region checks as well,
//   kLookAheadCost   for both, per move or deduction looked ahead before the board broke (the
//                    shortest refutation there is)
//   kGuessCost       per branch of a guess, plus all the work inside the branches
//
// A level solved by forced moves alone asks nothing of the player but drawing.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/level_text.h"

namespace levels {

inline constexpr double kForcedMoveCost = 0.1;
inline constexpr double kRuleCost = 1;
inline constexpr double kRegionCost = 2;
inline constexpr double kTrialCost = 3;
inline constexpr double kDeepTrialCost = 6;
inline constexpr double kLookAheadCost = 0.5;
inline constexpr double kGuessCost = 10;

struct DifficultyEstimate {
    std::string error;        // why the level could not be solved; empty when it was
    std::vector<int> colors;  // per cell, the colour the solution gives it
    // What the solve took, counted as the score counts it.
    int forcedMoves = 0;
    int ruleStalls = 0;
    int regionStalls = 0;
    int trials = 0;
    int deepTrials = 0;
    int lookAhead = 0;
    int guesses = 0;
    double score = 0;

    bool Solved() const { return error.empty(); }
    bool ForcedOnly() const {
        return Solved() && ruleStalls == 0 && regionStalls == 0 && trials == 0 && deepTrials == 0 &&
               guesses == 0;
    }
};

// Forced-move rounds an estimate may spend (looking ahead included) before it gives up.
inline constexpr long long kDefaultEstimateBudget = 2000000;

// `ends[i]` is the colour of the end point in cell i, or 0. Gives an error when the deductions (which
// take it that no line runs beside itself) leave no solution, when guesses find more than one, or when
// the solve needs more than `budget` forced-move rounds. Uniqueness itself is the checker's to prove.
DifficultyEstimate EstimateDifficulty(int rows, int cols, const std::vector<int>& ends,
                                      long long budget = kDefaultEstimateBudget);

// Estimates a level from the end points of its text; an error too when the solution found is not the
// one the text records.
DifficultyEstimate EstimateLevel(int rows, int cols, const std::vector<CellPair>& cells);

}  // namespace levels
