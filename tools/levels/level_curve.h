// Chooses a category's levels from a larger pool of candidates and orders them so that difficulty
// rises steadily: a few levels solved by forced moves alone open the category, then the scores follow
// a geometric curve across the middle of the pool's spread (from its kCurveLow to its kCurveHigh
// quantile), easiest first. A geometric curve grows by the same factor from level to level, so no
// level towers over its neighbours.
#pragma once

#include <vector>

namespace levels {

inline constexpr double kCurveLow = 0.1;
inline constexpr double kCurveHigh = 0.9;

struct CurveCandidate {
    double score = 0;
    bool forcedOnly = false;
};

// Picks `count` candidates from `pool`: `openers` forced-only ones, then the curve. The curve is raised
// until the median of `placedFirst` (scores of levels already fixed at the category's start) and the
// picks together lies above `medianFloor`. Returns the indexes of the picks, easiest first; empty when
// the pool holds too few candidates of either kind.
std::vector<int> ChooseRisingCurve(const std::vector<CurveCandidate>& pool,
                                   const std::vector<double>& placedFirst, int count, int openers,
                                   double medianFloor);

}  // namespace levels
