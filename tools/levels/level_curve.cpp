/*
 * Picks a category's levels from a pool of scored candidates so that their scores follow a
 * geometric curve. ChooseRisingCurve splits the pool into forced-only and other candidates, takes
 * the openers from the first group and matches the second to a list of target scores. If the
 * median comes out too low, it raises the curve's start and picks afresh. Selections are passed
 * around as indexes into the pool, not as copies.
 */
#include "tools/levels/level_curve.h"

#include <algorithm>
#include <cmath>

#include "tools/levels/difficulty_report.h"

namespace levels {
namespace {

constexpr double kRaiseStep = 1.05;

// Selects one kind of candidate; equal scores keep their pool order, which makes the choice
// repeatable.
std::vector<int> SortedByScore(const std::vector<CurveCandidate>& pool, bool forcedOnly) {
    std::vector<int> indexes;
    for (int i = 0; i < static_cast<int>(pool.size()); ++i) {
        if (pool[i].forcedOnly == forcedOnly) indexes.push_back(i);
    }
    std::stable_sort(indexes.begin(), indexes.end(),
                     [&](int a, int b) { return pool[a].score < pool[b].score; });
    return indexes;
}

// Takes the score at the quantile's position, rounded down: among 11 candidates, 0.1 gives index 1
// and 0.9 gives index 9. `sorted` must not be empty.
double Quantile(const std::vector<CurveCandidate>& pool, const std::vector<int>& sorted, double q) {
    return pool[sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]].score;
}

// For each target, easiest first, the unused candidate nearest to it on a log scale.
std::vector<int> PickNearest(const std::vector<CurveCandidate>& pool, const std::vector<int>& candidates,
                             const std::vector<double>& targets) {
    std::vector<bool> used(candidates.size(), false);
    std::vector<int> picks;
    for (double target : targets) {
        int best = -1;
        double bestDistance = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (used[i]) continue;
            // On a log scale ratios count, so for a target of 20 the scores 10 and 40 are equally
            // far. The floor of 1e-9 keeps the logarithm finite for a score of 0.
            const double distance = std::abs(std::log(std::max(pool[candidates[i]].score, 1e-9) / target));
            if (best < 0 || distance < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = distance;
            }
        }
        // There must be at least as many candidates as targets, or `best` would still be -1 here;
        // the caller checks this.
        used[best] = true;
        picks.push_back(candidates[best]);
    }
    return picks;
}

}  // namespace

std::vector<int> ChooseRisingCurve(const std::vector<CurveCandidate>& pool,
                                   const std::vector<double>& placedFirst, int count, int openers,
                                   double medianFloor) {
    const std::vector<int> forced = SortedByScore(pool, true);
    const std::vector<int> thinking = SortedByScore(pool, false);
    const int curveCount = count - openers;
    // Besides refusing impossible requests, this guarantees that `thinking` is not empty for
    // Quantile and that enough openers exist.
    if (openers < 0 || curveCount < 1 || openers > static_cast<int>(forced.size()) ||
        curveCount > static_cast<int>(thinking.size())) {
        return {};
    }
    double low = Quantile(pool, thinking, kCurveLow);
    const double high = Quantile(pool, thinking, kCurveHigh);
    // The upper end stays fixed while the lower one rises by 5 % a round, so the curve gets
    // flatter and its median higher. Once low passes high, the search gives up.
    for (; low <= high; low *= kRaiseStep) {
        std::vector<double> targets;
        for (int i = 0; i < curveCount; ++i) {
            const double along = curveCount == 1 ? 0 : static_cast<double>(i) / (curveCount - 1);
            // For low 10, high 160 and five levels the targets are 10, 20, 40, 80 and 160. A
            // single level is aimed at low.
            targets.push_back(low * std::pow(high / low, along));
        }
        std::vector<int> picks(forced.begin(), forced.begin() + openers);
        const std::vector<int> curve = PickNearest(pool, thinking, targets);
        picks.insert(picks.end(), curve.begin(), curve.end());
        // An opener can score more than the easiest curve levels, so the joined list is sorted
        // again.
        std::stable_sort(picks.begin(), picks.end(),
                         [&](int a, int b) { return pool[a].score < pool[b].score; });

        std::vector<double> scores = placedFirst;
        for (int pick : picks) scores.push_back(pool[pick].score);
        if (Median(scores) > medianFloor) return picks;
    }
    return {};
}

}  // namespace levels
