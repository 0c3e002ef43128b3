/*
 * Checks how levels are scored and how the scores are used. Sample boards are parsed from text and
 * given to the estimator, whose counters, score and error are compared with what the board is
 * known to need. The figures built on scores, rank correlation and neighbour medians, are tested
 * on plain numbers. The report then combines estimates and figures for a small set of tables, and
 * the curve tests choose levels from an artificial pool, using those same figures to judge the
 * result.
 */
#include "tools/levels/level_difficulty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/levels/difficulty_report.h"
#include "tools/levels/level_curve.h"
#include "tools/levels/level_generator.h"

namespace {

using namespace levels;

// A text that cannot be parsed is recorded as a failure, but the test carries on with whatever was
// read. Damaged texts therefore must not pass through here.
std::vector<CellPair> Cells(const char* maps) {
    std::vector<CellPair> cells;
    std::string error;
    EXPECT_TRUE(ParseLevelText(maps, cells, error)) << error;
    return cells;
}

// The hardest kind of thought a solve needed: 0 forced moves only, then rules, regions, trials, deep
// trials, guesses.
int Hardest(const DifficultyEstimate& e) {
    // Tests the counters from the hardest down, so the first one above zero decides. A solve with
    // one guess and three rule stalls gives 5.
    return e.guesses > 0        ? 5
           : e.deepTrials > 0   ? 4
           : e.trials > 0       ? 3
           : e.regionStalls > 0 ? 2
           : e.ruleStalls > 0   ? 1
                                : 0;
}

// Sample boards for the six ranks of Hardest, in rising order. A change to the estimator's
// deductions can move a board to another rank, and then the expected number or the board has to
// change.
constexpr const char* kExample = "[[1,0],[1,1],[1,0],[2,0],[2,1],[2,0]]";
constexpr const char* kRule5x5 =
    "[[1,0],[2,1],[2,2],[2,3],[2,4],[1,1],[2,0],[3,0],[3,1],[2,5],[1,2],[1,3],[1,0],[3,2],[2,6],[3,0],[3,5],"
    "[3,4],[3,3],[2,7],[2,0],[2,11],[2,10],[2,9],[2,8]]";
constexpr const char* kRegion5x5 =
    "[[1,0],[1,1],[1,2],[1,3],[2,0],[3,2],[3,1],[3,0],[1,4],[2,1],[3,3],[2,0],[2,6],[1,0],[2,2],[3,4],[3,0],"
    "[2,5],[2,4],[2,3],[4,0],[4,1],[4,2],[4,3],[4,0]]";
constexpr const char* kTrial5x5 =
    "[[1,0],[4,2],[4,3],[4,4],[2,0],[1,1],[4,1],[3,0],[4,5],[2,1],[1,2],[4,0],[3,1],[4,6],[2,2],[1,3],[1,0],"
    "[3,2],[4,7],[2,0],[3,0],[3,4],[3,3],[4,8],[4,0]]";
constexpr const char* kDeepTrial5x5 =
    "[[1,0],[1,1],[1,2],[1,3],[2,0],[3,2],[3,1],[3,0],[1,4],[2,1],[3,3],[1,7],[1,6],[1,5],[2,2],[3,4],[1,8],"
    "[2,0],[2,4],[2,3],[3,0],[1,9],[1,10],[1,11],[1,0]]";
constexpr const char* kGuess8x8 =
    "[[1,0],[1,1],[1,2],[1,3],[1,4],[1,5],[1,6],[2,0],[5,3],[5,2],[5,1],[3,2],[3,1],[3,0],[1,7],[2,1],[5,4],"
    "[4,0],[5,0],[3,3],[6,0],[6,1],[1,8],[2,2],[5,5],[4,1],[3,5],[3,4],[4,0],[6,2],[1,9],[2,3],[5,6],[4,2],"
    "[3,6],[4,8],[4,9],[6,3],[1,10],[2,4],[5,7],[4,3],[3,0],[4,7],[5,0],[6,4],[1,11],[2,5],[5,8],[4,4],[4,5],"
    "[4,6],[5,14],[6,5],[1,12],[2,6],[5,9],[5,10],[5,11],[5,12],[5,13],[6,0],[1,0],[2,0]]";

TEST(LevelDifficultyTest, CountsTheHardestThoughtEachLevelNeeds) {
    struct Case {
        const char* name;
        int size;  // rows; columns follow from the text
        const char* maps;
        int hardest;
    } cases[] = {
        {"forced moves", 2, kExample, 0},
        {"a rule of thumb", 5, kRule5x5, 1},
        {"a region check", 5, kRegion5x5, 2},
        {"an assumption ruled out", 5, kTrial5x5, 3},
        {"a deeper look-ahead", 5, kDeepTrial5x5, 4},
        {"guesses", 8, kGuess8x8, 5},
    };
    for (const Case& c : cases) {
        const std::vector<CellPair> cells = Cells(c.maps);
        // The column count is cells divided by rows: 6 / 2 = 3 for the smallest board and 64 / 8 =
        // 8 for the largest.
        const DifficultyEstimate estimate =
            EstimateLevel(c.size, static_cast<int>(cells.size()) / c.size, cells);
        ASSERT_TRUE(estimate.Solved()) << c.name << ": " << estimate.error;
        EXPECT_EQ(Hardest(estimate), c.hardest) << c.name;
        // ForcedOnly has to agree with rank 0 in both directions.
        EXPECT_EQ(estimate.ForcedOnly(), c.hardest == 0) << c.name;
        // Thinking costs more than the drawing: every line of n cells takes n - 1 segments.
        const int colors = *std::max_element(estimate.colors.begin(), estimate.colors.end());
        // Colours are numbered from 1 without gaps, so the highest number is also the number of
        // lines. The smallest board has six cells and two lines, hence four segments.
        const double drawing = kForcedMoveCost * (static_cast<double>(cells.size()) - colors);
        if (c.hardest == 0) {
            EXPECT_DOUBLE_EQ(estimate.score, drawing);
        } else {
            // Beyond drawing, at least one rule must have been paid for, whichever kind of thought
            // the board needed.
            EXPECT_GE(estimate.score, drawing + kRuleCost) << c.name;
        }
    }
}

// Every deduction must keep the one solution: the estimate of a generated level finds its text's solution.
TEST(LevelDifficultyTest, SolvesGeneratedLevelsAsTheirTextsRecord) {
    LevelGenerator generator(7);
    // Board size, then the two colour arguments for the generator. Larger boards get more colours.
    const int plans[][3] = {{5, 3, 5}, {6, 4, 6}, {7, 5, 7}, {8, 6, 9}};
    for (const auto& plan : plans) {
        for (int i = 0; i < 15; ++i) {
            const auto level = generator.Generate(plan[0], plan[0], plan[1], plan[2], 1000, 20000);
            // Has to be fatal, because the level is dereferenced next.
            ASSERT_TRUE(level);
            const DifficultyEstimate estimate = EstimateLevel(plan[0], plan[0], level->cells);
            // An empty error covers the solution too: EstimateLevel reports a solution that
            // differs from the text as an error, as the next test shows.
            EXPECT_EQ(estimate.error, "") << FormatLevelText(level->cells);
        }
    }
}

TEST(LevelDifficultyTest, ReportsBoardsItCannotScore) {
    // The first four boards are malformed and the last two are well formed without a unique
    // solution. In the fourth, three entries are given for a board of six cells.
    struct Case {
        int rows, cols;
        std::vector<int> ends;
        const char* error;
    } cases[] = {
        {1, 3, {1, 0, 0}, "colour 1 does not have two end points"},
        {1, 4, {1, 1, 1, 0}, "more than two end points"},
        {1, 3, {65, 0, 65}, "outside 0..64"},
        {2, 3, {1, 0, 1}, "do not match the board"},
        {2, 2, {1, 2, 2, 1}, "no solution"},  // the two lines would cross
        {4, 4, {2, 0, 0, 1, 0, 1, 2, 0, 0, 3, 3, 0, 0, 0, 0, 0}, "more than one solution"},
    };
    for (const Case& c : cases) {
        const DifficultyEstimate estimate = EstimateDifficulty(c.rows, c.cols, c.ends);
        EXPECT_NE(estimate.error.find(c.error), std::string::npos) << c.error << " gave: " << estimate.error;
        // A board without a score must not pass for one solved by forced moves, or it would
        // distort that share in a report.
        EXPECT_FALSE(estimate.ForcedOnly());
    }
    const std::vector<CellPair> cells = Cells(kGuess8x8);
    // The last argument caps the rounds of the solve, and the board that needs guesses takes more
    // than 10.
    EXPECT_NE(EstimateDifficulty(8, 8, EndPointColors(cells), 10).error.find("more than 10 rounds"),
              std::string::npos);
    std::vector<CellPair> wrong = Cells(kExample);
    // Swaps the middle cells of the two rows and leaves the end points alone. The solver still
    // finds two straight rows, so its colour 1 at cell 1 meets colour 2 in the text.
    std::swap(wrong[1], wrong[4]);  // the text's solution no longer matches its end points
    EXPECT_NE(EstimateLevel(2, 3, wrong).error.find("differs from the text at cell 1"), std::string::npos);
}

TEST(DifficultyFiguresTest, RankCorrelationAndNeighbours) {
    // Scores are compared by rank with their places. Swapping two neighbours out of four gives 1 -
    // 6 * 2 / (4 * 15) = 0.8. Ties share their mean rank, so the last case ranks as 1.5, 1.5, 3.5,
    // 3.5. Equal scores throughout have no spread to correlate and give 0.
    struct Case {
        std::vector<double> scores;
        double correlation;
    } cases[] = {
        {{1, 2, 3, 4}, 1},
        {{4, 3, 2, 1}, -1},
        {{2, 2, 2}, 0},
        {{1, 3, 2, 4}, 0.8},
        {{1, 1, 2, 2}, 2 / std::sqrt(5.0)},
    };
    for (const Case& c : cases) EXPECT_NEAR(RankCorrelation(c.scores), c.correlation, 1e-9);

    // Neighbours are up to five on each side; a score of exactly twice their median is still in line.
    const std::vector<double> run = {1, 1, 1, 1, 1, 9, 1, 1, 1, 1, 1, 2, 4};
    EXPECT_DOUBLE_EQ(NeighbourMedian(run, 5), 1);
    EXPECT_DOUBLE_EQ(NeighbourMedian(run, 12), 1);
    EXPECT_EQ(OutOfLinePlaces(run), (std::vector<int>{5, 12}));
    EXPECT_EQ(OutOfLinePlaces({2, 2, 4}), std::vector<int>{});
}

LevelRow Level(int id, int category, int place, int size, const char* maps) {
    LevelRow level;
    level.ID = id;
    // The last level's Next names no level here. The report does not mind, since its single fault
    // comes from the damaged text.
    level.Next = id + 1;
    level.Level = place;
    level.G003 = category;
    level.Row = size;
    level.Col = static_cast<int>(Cells(maps).size()) / size;
    level.Maps = maps;
    return level;
}

TEST(DifficultyFiguresTest, ReportNamesEachMissedTarget) {
    const std::vector<CategoryRow> categories = {{301, 1, 1, 3, "TXT_NO_70001"},
                                                 {302, 2, 2, 2, "TXT_NO_70002"}};
    // A correlation of -1 means that the scores of category 301 fall from level to level. The
    // board needing a rule thus scores above the one needing a region check: a higher rank in
    // Hardest does not imply a higher score.
    std::vector<LevelRow> levels = {
        Level(30001, 301, 1, 5, kTrial5x5),  Level(30002, 301, 2, 5, kRule5x5),
        Level(30003, 301, 3, 5, kRegion5x5), Level(30004, 302, 1, 2, kExample),
        Level(30005, 302, 2, 2, kExample),
    };
    // Damaged only after the level is built, because Level parses its text and would record a
    // failure. The level then counts as a fault and not among the four measured.
    levels.back().Maps = "[[1,0],[1,1]";
    const DifficultyReport report = MeasureDifficulty(categories, levels);
    ASSERT_EQ(report.categories.size(), 2u);
    EXPECT_EQ(report.levels, 4);
    EXPECT_EQ(report.forcedOnly, 1);
    EXPECT_DOUBLE_EQ(report.categories[0].rankCorrelation, -1);
    ASSERT_EQ(report.faults.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(report.faults[0].rfind("level 30005: level text: expected", 0), 0u) << report.faults[0];
    const std::string text = FormatDifficultyReport(report);
    // The broken level gives no score, so the median of category 302 is that of its one remaining
    // board. That board is also the forced one of four, 25 %.
    for (const char* missed : {"category 301: rank correlation -1.00 below 0.90",
                               "category 302: median 0.4 not above the previous category's",
                               "1 of 4 levels solved by forced moves alone, over 15 %"}) {
        EXPECT_NE(text.find(missed), std::string::npos) << missed << "\n" << text;
    }
    EXPECT_EQ(text.find("all targets met"), std::string::npos);
}

// A pool like a generator's: a few forced-only boards, many more that ask for thought, a long tail.
std::vector<CurveCandidate> Pool(int forced, int thinking) {
    std::vector<CurveCandidate> pool;
    for (int i = 0; i < forced; ++i) pool.push_back({2.0 + 0.01 * i, true});
    // Multiplying by 37 modulo the count shuffles the scores without repeating one, as long as the
    // count is no multiple of 37. With 200 boards they run from 3 to about 160, above the forced
    // boards, which start at 2.
    for (int i = 0; i < thinking; ++i) pool.push_back({3 * std::exp(0.02 * ((i * 37) % thinking)), false});
    return pool;
}

TEST(LevelCurveTest, PicksARisingCurveWithForcedOpeners) {
    const std::vector<CurveCandidate> pool = Pool(10, 200);
    // Asks for 50 boards of which the first two are forced-only, with no median to beat. The
    // result holds indexes into the pool.
    const std::vector<int> picks = ChooseRisingCurve(pool, {}, 50, 2, 0);
    ASSERT_EQ(picks.size(), 50u);
    std::vector<double> scores;
    for (int pick : picks) scores.push_back(pool[pick].score);
    EXPECT_TRUE(pool[picks[0]].forcedOnly && pool[picks[1]].forcedOnly);
    EXPECT_TRUE(
        std::none_of(picks.begin() + 2, picks.end(), [&](int pick) { return pool[pick].forcedOnly; }));
    EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
    // The set drops duplicates, so equal sizes mean that no board was picked twice.
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), picks.size());
    EXPECT_EQ(OutOfLinePlaces(scores), std::vector<int>{});
    EXPECT_GE(RankCorrelation(scores), kMinRankCorrelation);
}

TEST(LevelCurveTest, RaisesTheCurveAboveThePreviousMedian) {
    const std::vector<CurveCandidate> pool = Pool(10, 200);
    // The thinking boards have a median near 22, so a curve above 40 has to lean on the upper part
    // of the pool.
    const double floor = 40;             // above the median the pool's own spread gives
    std::vector<double> scores = {2.0};  // a level fixed first, as the guide level is
    // The range expression is evaluated once, before the loop adds to scores, so the choice sees
    // just the fixed level. That level and the 49 picks make up the 50.
    for (int pick : ChooseRisingCurve(pool, scores, 49, 1, floor)) scores.push_back(pool[pick].score);
    ASSERT_EQ(scores.size(), 50u);
    EXPECT_GT(Median(scores), floor);
    // A request that cannot be met gives an empty list, not a shorter one. Here the median asked
    // for exceeds the highest score, then 11 forced boards are wanted from 10, and last 50 places
    // from 42 boards.
    EXPECT_EQ(ChooseRisingCurve(pool, {}, 50, 2, 1000), std::vector<int>{});  // out of the pool's reach
    EXPECT_EQ(ChooseRisingCurve(pool, {}, 50, 11, 0), std::vector<int>{});    // too few forced-only boards
    EXPECT_EQ(ChooseRisingCurve(Pool(2, 40), {}, 50, 2, 0), std::vector<int>{});
}

}  // namespace
