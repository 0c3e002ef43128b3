// level_tool generate <config dir> [seed]   writes G003.json and G00301.json, difficulty rising
// level_tool check <config dir>             checks them; exit status 1 on any fault
// level_tool difficulty <config dir>        reports how difficulty runs; exit status 1 on a missed target
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "tools/levels/difficulty_report.h"
#include "tools/levels/level_checker.h"
#include "tools/levels/level_curve.h"
#include "tools/levels/level_difficulty.h"
#include "tools/levels/level_generator.h"

namespace {

using namespace levels;

// One category: square boards with `size` cells a side. The stars go into the category row, the
// award into each of its level rows.
struct CategoryPlan {
    int size;
    int minColors;
    int maxColors;
    int stars;
    int award;
};

// The position in this list decides the category id, the level ids and which median the category
// is measured against, so reordering entries renumbers the set.
constexpr CategoryPlan kPlan[] = {
    {5, 3, 5, 1, 5},  {6, 4, 6, 2, 8},   {7, 5, 7, 3, 10},
    {8, 6, 9, 4, 12}, {9, 7, 11, 5, 15}, {10, 9, 12, 5, 20},
};
constexpr int kLevelsPerCategory = 50;
constexpr int kFirstCategory = 301;
constexpr int kFirstLevel = 30001;
constexpr std::uint32_t kDefaultSeed = 3001;
constexpr int kAttemptsPerLevel = 100000;
constexpr long long kNodeBudget = 20000;
// Candidates that ask for some thinking, generated for every level kept.
constexpr int kCandidatesPerLevel = 5;
// Levels at the start of a category that may be solved by forced moves alone.
constexpr int kForcedOpeners = 2;
// Caps the boards made for one category, including duplicates and unsolved ones, so that FillPool
// ends even when one kind is rare.
constexpr int kMaxCandidates = 50000;

// The first 5x5 level carries the novice guide: one line per guide stage, drawn from where its finger
// starts, so each stage's cells are exactly one colour.
const std::vector<std::vector<int>> kGuideLines = {
    {19, 24, 23, 22, 21, 20, 15},
    {16, 11, 6, 7, 8},
    {13, 14, 9, 4, 3, 2, 1, 0, 5, 10},
    {12, 17, 18},
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps a board together with the two values the curve choice needs from it.
struct Candidate {
    GeneratedLevel level;
    CurveCandidate curve;
};

// New boards of the plan's size, until the pool holds enough candidates of both kinds.
bool FillPool(LevelGenerator& generator, const CategoryPlan& plan, int thinkingNeeded, int forcedNeeded,
              std::set<std::string>& seen, std::vector<Candidate>& pool) {
    // Both kinds go into the pool while either is short, so it can end up with more of one kind
    // than was asked for.
    int thinking = 0;
    int forced = 0;
    for (int made = 0; (thinking < thinkingNeeded || forced < forcedNeeded) && made < kMaxCandidates;
         ++made) {
        std::optional<GeneratedLevel> level = generator.Generate(
            plan.size, plan.size, plan.minColors, plan.maxColors, kAttemptsPerLevel, kNodeBudget);
        if (!level) return false;
        // Boards that differ by rotation, reflection or colour numbering share a key, so just the
        // first is kept. A repeat still uses up one of the kMaxCandidates tries.
        if (!seen.insert(EndPointKey(plan.size, plan.size, level->cells)).second) continue;
        const DifficultyEstimate estimate = EstimateLevel(plan.size, plan.size, level->cells);
        // A board the estimate could not solve has no usable score for the curve.
        if (!estimate.Solved()) continue;
        ++(estimate.ForcedOnly() ? forced : thinking);
        pool.push_back({std::move(*level), {estimate.score, estimate.ForcedOnly()}});
    }
    // The loop also ends at the cap, so both counts are tested again.
    return thinking >= thinkingNeeded && forced >= forcedNeeded;
}

// Builds the whole set in memory, category by category, and writes files only after the finished
// rows pass the difficulty report. One generator runs through all categories, so changing an early
// plan entry also changes the later boards for the same seed.
int Generate(const std::string& dir, std::uint32_t seed) {
    const auto start = std::chrono::steady_clock::now();
    LevelGenerator generator(seed);
    std::vector<CategoryRow> categories;
    std::vector<LevelRow> levels;
    double previousMedian = 0;
    for (int k = 0; k < static_cast<int>(std::size(kPlan)); ++k) {
        const CategoryPlan& plan = kPlan[k];
        const int category = kFirstCategory + k;
        categories.push_back(
            {category, k + 1, plan.stars, kLevelsPerCategory, "TXT_NO_7000" + std::to_string(k + 1)});

        std::vector<GeneratedLevel> made;
        std::vector<double> scores;
        std::set<std::string> seen;
        int openers = kForcedOpeners;
        // The fixed guide board takes the first place of the first category. Its key goes into
        // `seen` so that no generated board repeats it, and its score goes into `scores` so that
        // the curve continues from it.
        if (k == 0) {
            made.push_back({plan.size, plan.size, static_cast<int>(kGuideLines.size()),
                            NumberLines(plan.size * plan.size, kGuideLines)});
            seen.insert(EndPointKey(plan.size, plan.size, made.back().cells));
            const DifficultyEstimate guide = EstimateLevel(plan.size, plan.size, made.back().cells);
            scores.push_back(guide.score);
            // Subtracts 1 if the guide is itself solved by forced moves, since it then uses up one
            // of the openers.
            openers -= guide.ForcedOnly();
        }
        // 49 for the first category and 50 for the others, so the first pool needs 5 * 49 = 245
        // thinking candidates.
        const int wanted = kLevelsPerCategory - static_cast<int>(made.size());
        std::vector<Candidate> pool;
        if (!FillPool(generator, plan, kCandidatesPerLevel * wanted, openers, seen, pool)) {
            std::fprintf(stderr, "too few %dx%d boards found\n", plan.size, plan.size);
            return 1;
        }
        // Same order as the pool, so a pick is an index into both.
        std::vector<CurveCandidate> curve;
        for (const Candidate& candidate : pool) curve.push_back(candidate.curve);
        // previousMedian is 0 for the first category and links each later one to the category
        // before it. An empty result means no choice was possible.
        const std::vector<int> picks = ChooseRisingCurve(curve, scores, wanted, openers, previousMedian);
        if (picks.empty()) {
            std::fprintf(stderr, "no rising curve for category %d\n", category);
            return 1;
        }
        std::map<int, int> byColors;
        // The order of the picks becomes the order of the levels. `made` and `scores` grow
        // together and stay parallel.
        for (int pick : picks) {
            made.push_back(pool[pick].level);
            scores.push_back(pool[pick].curve.score);
        }
        // Taken over the full category, guide board included, for the next round.
        previousMedian = Median(scores);
        for (std::size_t j = 0; j < made.size(); ++j) {
            // Ids run on across categories: k = 1, j = 0 gives 30001 + 50 + 0 = 30051, which is
            // also the Next of level 30050. One category thus leads into the following one.
            const int id = kFirstLevel + k * kLevelsPerCategory + static_cast<int>(j);
            levels.push_back({id, id + 1, static_cast<int>(j) + 1, category, plan.size, plan.size,
                              made[j].colors, FormatLevelText(made[j].cells), plan.award});
            ++byColors[made[j].colors];
        }
        std::printf("category %d: %dx%d, %zu candidates, colours", category, plan.size, plan.size,
                    pool.size());
        for (auto [colors, count] : byColors) std::printf(" %d:%d", colors, count);
        std::printf(" (%.1f s so far)\n", SecondsSince(start));
    }
    // The last level leads back to itself: pointing it at the first would restart the novice guide.
    levels.back().Next = levels.back().ID;

    // Measures the rows that would be written, with the same call the difficulty command makes
    // after loading. A fault or a missed target ends the run before any file is touched.
    const DifficultyReport report = MeasureDifficulty(categories, levels);
    std::fputs(FormatDifficultyReport(report).c_str(), stdout);
    if (!report.faults.empty() || !report.missedTargets.empty()) {
        std::fprintf(stderr, "nothing written: the set misses its targets\n");
        return 1;
    }
    std::string error;
    // The level table is attempted only after the category table was written.
    if (!WriteTextFile(dir + "/G003.json", FormatCategoryTable(categories), error) ||
        !WriteTextFile(dir + "/G00301.json", FormatLevelTable(levels), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("generated %zu levels in %.1f s (seed %u)\n", levels.size(), SecondsSince(start), seed);
    return 0;
}

// Prints the reason itself, so callers just return 1.
bool Load(const std::string& dir, std::vector<CategoryRow>& categories, std::vector<LevelRow>& levels) {
    std::string error;
    if (LoadLevelSet(dir, categories, levels, error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// Faults go to stderr one per line and the summary to stdout. The reported time leaves out
// loading.
int Check(const std::string& dir) {
    std::vector<CategoryRow> categories;
    std::vector<LevelRow> levels;
    if (!Load(dir, categories, levels)) return 1;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> faults = CheckLevelSet(categories, levels);
    const double seconds = SecondsSince(start);
    for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
    std::printf("%zu levels, %zu faults, checked in %.3f s\n", levels.size(), faults.size(), seconds);
    return faults.empty() ? 0 : 1;
}

// Passes under the same condition that Generate sets before writing.
int Difficulty(const std::string& dir) {
    std::vector<CategoryRow> categories;
    std::vector<LevelRow> levels;
    if (!Load(dir, categories, levels)) return 1;
    const DifficultyReport report = MeasureDifficulty(categories, levels);
    std::fputs(FormatDifficultyReport(report).c_str(), stdout);
    return report.faults.empty() && report.missedTargets.empty() ? 0 : 1;
}

}  // namespace

// Exit status 0 means success, 1 a failed command and 2 a wrong call. Argument counts must match
// exactly, so a surplus argument prints the usage.
int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "generate" && (argc == 3 || argc == 4)) {
        // The seed is read as decimal; text that does not start with a number counts as 0.
        return Generate(argv[2], argc == 4 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10))
                                           : kDefaultSeed);
    }
    if (command == "check" && argc == 3) return Check(argv[2]);
    if (command == "difficulty" && argc == 3) return Difficulty(argv[2]);
    std::fprintf(stderr,
                 "usage: level_tool generate <config dir> [seed] | level_tool check <config dir> | "
                 "level_tool difficulty <config dir>\n");
    return 2;
}
