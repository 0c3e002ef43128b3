/*
 * Turns the category and level tables into difficulty figures, a list of missed targets and a
 * printable text. MeasureDifficulty drives the work: for each category it picks out the levels in
 * table order, has each one parsed and estimated, and keeps the scores in that order, because a
 * score's index is its place in the category. The statistics functions all work on such score
 * vectors. CheckTargets runs last, since it needs the totals and the previous category's median,
 * and FormatDifficultyReport prints what the finished report holds.
 */
#include "tools/levels/difficulty_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

#include "tools/levels/level_difficulty.h"
#include "tools/levels/level_text.h"

namespace levels {
namespace {

// Gives each value its rank from 1 without moving the values: an index vector is sorted instead,
// and ranks are written back through it. {3, 7, 7, 9} becomes {1, 2.5, 2.5, 4}.
std::vector<double> Ranks(const std::vector<double>& values) {
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        // i and j are the first and last sorted positions of a run of equal values, counted from
        // 0, so their mean plus 1 is the shared rank: i = 1, j = 2 gives 2.5.
        const double shared = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
        for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = shared;
        i = j + 1;
    }
    return ranks;
}

// The values go straight to snprintf, so their types must match the conversions; strings are
// passed as c_str(). Text beyond 255 characters is cut off.
std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Returns an empty string on success, else the parser's error or the estimator's. When the text
// does not parse, `estimate` is left as it was.
std::string Estimate(const LevelRow& level, DifficultyEstimate& estimate) {
    std::vector<CellPair> cells;
    std::string error;
    if (!ParseLevelText(level.Maps, cells, error)) return error;
    estimate = EstimateLevel(level.Row, level.Col, cells);
    return estimate.error;
}

// Values exactly on a limit pass the correlation and share tests: with 20 levels, 3 forced-only
// ones are within 15 % and 4 are over.
void CheckTargets(DifficultyReport& report) {
    for (std::size_t k = 0; k < report.categories.size(); ++k) {
        const CategoryFigures& category = report.categories[k];
        const std::string name = "category " + std::to_string(category.id);
        if (category.rankCorrelation < kMinRankCorrelation) {
            report.missedTargets.push_back(Format("%s: rank correlation %.2f below %.2f", name.c_str(),
                                                  category.rankCorrelation, kMinRankCorrelation));
        }
        for (const OutOfLine& level : category.outOfLine) {
            report.missedTargets.push_back(
                Format("level %d scores %.1f, over %.0f times its neighbours' %.1f", level.id, level.score,
                       kOutOfLineFactor, level.neighbourMedian));
        }
        // The first category has no predecessor to beat. Equal medians count as a miss, and a
        // category without estimated levels enters with a median of 0.
        if (k > 0 && category.median <= report.categories[k - 1].median) {
            report.missedTargets.push_back(Format("%s: median %.1f not above the previous category's %.1f",
                                                  name.c_str(), category.median,
                                                  report.categories[k - 1].median));
        }
    }
    if (report.forcedOnly > kMaxForcedOnlyShare * report.levels) {
        report.missedTargets.push_back(Format("%d of %d levels solved by forced moves alone, over %.0f %%",
                                              report.forcedOnly, report.levels, 100 * kMaxForcedOnlyShare));
    }
}

}  // namespace

// Takes a copy because it sorts. An even count averages the two middle values, so {1, 4, 2, 8}
// gives 3; no values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Correlates the places 1..n with the ranks of the scores. Scores {10, 30, 20} have ranks {1, 3,
// 2}: covariance 1, both spreads 2, result 0.5. Fewer than two scores cannot fall, so they count
// as perfectly rising.
double RankCorrelation(const std::vector<double>& scoresInOrder) {
    const std::size_t n = scoresInOrder.size();
    if (n < 2) return 1;
    std::vector<double> places(n);
    std::iota(places.begin(), places.end(), 1.0);
    const std::vector<double> ranks = Ranks(scoresInOrder);
    // One mean serves both series, because sharing ranks among ties leaves their sum unchanged.
    const double mean = (static_cast<double>(n) + 1) / 2;
    double covariance = 0;
    double spreadPlaces = 0;
    double spreadRanks = 0;
    for (std::size_t i = 0; i < n; ++i) {
        covariance += (places[i] - mean) * (ranks[i] - mean);
        spreadPlaces += (places[i] - mean) * (places[i] - mean);
        spreadRanks += (ranks[i] - mean) * (ranks[i] - mean);
    }
    // All scores equal: nothing rises, nothing falls.
    if (spreadRanks == 0) return 0;
    return covariance / std::sqrt(spreadPlaces * spreadRanks);
}

// The window is clipped at both ends of the category, not shifted: place 0 is compared with places
// 1 to 5 alone.
double NeighbourMedian(const std::vector<double>& scoresInOrder, int place) {
    const int n = static_cast<int>(scoresInOrder.size());
    std::vector<double> around;
    for (int i = std::max(0, place - kNeighbours); i <= std::min(n - 1, place + kNeighbours); ++i) {
        if (i != place) around.push_back(scoresInOrder[i]);
    }
    return Median(around);
}

std::vector<int> OutOfLinePlaces(const std::vector<double>& scoresInOrder) {
    std::vector<int> places;
    for (int place = 0; place < static_cast<int>(scoresInOrder.size()); ++place) {
        // A lone level has no neighbours and so a neighbour median of 0, which any positive score
        // would exceed; it is therefore never out of line.
        if (scoresInOrder.size() > 1 &&
            scoresInOrder[place] > kOutOfLineFactor * NeighbourMedian(scoresInOrder, place)) {
            places.push_back(place);
        }
    }
    return places;
}

DifficultyReport MeasureDifficulty(const std::vector<CategoryRow>& categories,
                                   const std::vector<LevelRow>& levels) {
    DifficultyReport report;
    for (const CategoryRow& row : categories) {
        CategoryFigures category;
        category.id = row.ID;
        std::vector<double> scores;
        std::vector<int> ids;
        for (const LevelRow& level : levels) {
            // The inner loop runs over the whole level table for each category, so rows of one
            // category need not stand together.
            if (level.G003 != row.ID) continue;
            DifficultyEstimate estimate;
            const std::string fault = Estimate(level, estimate);
            if (!fault.empty()) {
                report.faults.push_back("level " + std::to_string(level.ID) + ": " + fault);
                // A faulty level is left out of the figures altogether, and the levels after it
                // move up one place.
                continue;
            }
            // Each estimated level overwrites the board size, so the category shows that of its
            // last one.
            category.rows = level.Row;
            category.cols = level.Col;
            category.forcedOnly += estimate.ForcedOnly();
            // scores and ids grow in step, so that a place found in one can be looked up in the
            // other below.
            scores.push_back(estimate.score);
            ids.push_back(level.ID);
        }
        category.levels = static_cast<int>(scores.size());
        if (!scores.empty()) {
            category.min = *std::min_element(scores.begin(), scores.end());
            category.max = *std::max_element(scores.begin(), scores.end());
        }
        category.median = Median(scores);
        category.rankCorrelation = RankCorrelation(scores);
        for (int place : OutOfLinePlaces(scores))
            category.outOfLine.push_back({ids[place], scores[place], NeighbourMedian(scores, place)});
        // The totals are added before the category is moved into the report, after which its
        // contents can't be relied on.
        report.levels += category.levels;
        report.forcedOnly += category.forcedOnly;
        report.categories.push_back(std::move(category));
    }
    CheckTargets(report);
    return report;
}

std::string FormatDifficultyReport(const DifficultyReport& report) {
    std::string text =
        "category  board  levels    min  median    max  rank corr.  forced only  out of line\n";
    for (const CategoryFigures& category : report.categories) {
        text +=
            Format("%8d  %2dx%-2d  %6d  %5.1f  %6.1f  %5.1f  %10.2f  %11d  %11zu\n", category.id,
                   category.rows, category.cols, category.levels, category.min, category.median, category.max,
                   category.rankCorrelation, category.forcedOnly, category.outOfLine.size());
    }
    // With no levels the share is set to 0 rather than divided by zero.
    const double share = report.levels == 0 ? 0 : 100.0 * report.forcedOnly / report.levels;
    text += Format("%d levels, %d solved by forced moves alone (%.1f %%)\n", report.levels, report.forcedOnly,
                   share);
    for (const std::string& fault : report.faults) text += "fault: " + fault + "\n";
    for (const std::string& missed : report.missedTargets) text += "target missed: " + missed + "\n";
    if (report.faults.empty() && report.missedTargets.empty()) text += "all targets met\n";
    return text;
}

}  // namespace levels
