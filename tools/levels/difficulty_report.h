// Difficulty figures of a level set, category by category, and the targets a shipped set must meet:
// difficulty rises with the place inside each category (rank correlation), few levels are solved by
// forced moves alone, no level towers over its neighbours, and each category's median lies above the
// previous one's.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/level_tables.h"

namespace levels {

inline constexpr double kMinRankCorrelation = 0.9;
inline constexpr double kMaxForcedOnlyShare = 0.15;
// A level is out of line when it scores more than this times the median of its neighbours: up to
// kNeighbours levels on each side inside its category.
inline constexpr double kOutOfLineFactor = 2;
inline constexpr int kNeighbours = 5;

struct OutOfLine {
    int id = 0;
    double score = 0;
    double neighbourMedian = 0;
};

struct CategoryFigures {
    int id = 0;
    int rows = 0;
    int cols = 0;
    int levels = 0;
    double min = 0;
    double median = 0;
    double max = 0;
    double rankCorrelation = 0;
    int forcedOnly = 0;
    std::vector<OutOfLine> outOfLine;
};

struct DifficultyReport {
    std::vector<CategoryFigures> categories;
    int levels = 0;
    int forcedOnly = 0;
    std::vector<std::string> faults;  // levels the estimate could not solve, or solved unlike their text
    std::vector<std::string> missedTargets;
};

double Median(std::vector<double> values);
// Spearman's rank correlation between the scores and their places (ties share their mean rank).
double RankCorrelation(const std::vector<double>& scoresInOrder);
// The median score of the neighbours of `place` (from 0), the place itself left out.
double NeighbourMedian(const std::vector<double>& scoresInOrder, int place);
// The places whose score is out of line with their neighbours'.
std::vector<int> OutOfLinePlaces(const std::vector<double>& scoresInOrder);

// Estimates every level; categories in table order, levels in table order within each.
DifficultyReport MeasureDifficulty(const std::vector<CategoryRow>& categories,
                                   const std::vector<LevelRow>& levels);
std::string FormatDifficultyReport(const DifficultyReport& report);

}  // namespace levels
