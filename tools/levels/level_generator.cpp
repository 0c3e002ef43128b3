/*
 * Builds levels by trial and error. Each attempt grows a random filling of the board out of
 * one-cell lines, turns it into numbered cells, then gives the solver the end points alone to see
 * whether they lead back to one solution. The cheap tests on colour count and straight lines come
 * before the solver, so most of the cost falls on fillings worth it. A failed attempt leaves
 * nothing behind but the random numbers it used. Separately, a board's end points can be reduced
 * to a key that ignores mirroring, turning and the numbering of colours.
 */
#include "tools/levels/level_generator.h"

#include <algorithm>
#include <limits>

#include "tools/levels/level_solver.h"

namespace levels {
namespace {

bool Straight(const std::vector<int>& line, int cols) {
    const auto sameRow = [&](int cell) { return cell / cols == line.front() / cols; };
    const auto sameCol = [&](int cell) { return cell % cols == line.front() % cols; };
    return std::all_of(line.begin(), line.end(), sameRow) || std::all_of(line.begin(), line.end(), sameCol);
}

}  // namespace

std::optional<GeneratedLevel> LevelGenerator::Generate(int rows, int cols, int minColors, int maxColors,
                                                       int attempts, long long nodeBudget) {
    // The product is taken in `long long`, so huge dimensions cannot overflow before the
    // comparison.
    if (rows < 1 || cols < 1 || static_cast<long long>(rows) * cols > LevelSolver::kMaxCells ||
        minColors < 1 || maxColors > LevelSolver::kMaxColors) {
        return std::nullopt;
    }
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::optional<std::vector<Line>> filling = RandomFilling(rows, cols, minColors);
        // `minColors` is only a target: joining can stall early and leave more lines than that, so
        // the upper limit is tested here.
        if (!filling || static_cast<int>(filling->size()) > maxColors) continue;
        const int colors = static_cast<int>(filling->size());
        const int straight = static_cast<int>(std::count_if(
            filling->begin(), filling->end(), [&](const Line& line) { return Straight(line, cols); }));
        // One straight line is tolerated up to 7 colours, two from 8, three from 12.
        if (straight > std::max(1, colors / 4)) continue;
        // Colours follow their first end point in row-major order; orders run from the lower end point.
        for (Line& line : *filling) {
            if (line.front() > line.back()) std::reverse(line.begin(), line.end());
        }
        std::sort(filling->begin(), filling->end(),
                  [](const Line& a, const Line& b) { return a.front() < b.front(); });
        GeneratedLevel level{rows, cols, colors, NumberLines(rows * cols, *filling)};
        LevelSolver solver(rows, cols, EndPointColors(level.cells));
        // Counting to two is enough to tell a unique level from an ambiguous one. A count of 1
        // from a search that ran out of budget proves nothing, so that is dropped too.
        const int solutions = solver.CountSolutions(2, nodeBudget);
        if (solver.BudgetExhausted() || solutions != 1) continue;
        return level;
    }
    return std::nullopt;
}

// Starts from one-cell lines and keeps joining two lines whose ends touch, preferring short results
// (with some noise) so no stragglers remain, until `colors` lines are left or no join is possible.
// A join that would make a line touch itself is refused: such a line almost always has a shortcut,
// and the puzzle would not be unique.
std::optional<std::vector<LevelGenerator::Line>> LevelGenerator::RandomFilling(int rows, int cols,
                                                                               int colors) {
    const int cells = rows * cols;
    std::vector<int> owner(static_cast<std::size_t>(cells));
    std::vector<Line> lines(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        // `owner[cell]` is the index in `lines` of the line holding the cell. Joined lines are
        // emptied, not erased, so the indices stay valid.
        owner[i] = i;
        lines[i] = {i};
    }
    const auto around = [&](int cell) {
        // The column tests stop a step from wrapping: with 5 columns, cells 4 and 5 are
        // consecutive numbers but not neighbours.
        return std::array<int, 4>{cell >= cols ? cell - cols : -1, cell % cols != cols - 1 ? cell + 1 : -1,
                                  cell < cells - cols ? cell + cols : -1, cell % cols != 0 ? cell - 1 : -1};
    };
    const auto isEnd = [&](int cell) {
        const Line& line = lines[owner[cell]];
        return line.front() == cell || line.back() == cell;
    };
    // Whether joining end `a` to end `b` of another line keeps every other pair of their cells apart.
    const auto touches = [&](int a, int b) {
        for (int cell : lines[owner[a]]) {
            for (int next : around(cell)) {
                if (next >= 0 && owner[next] == owner[b] && !(cell == a && next == b)) return true;
            }
        }
        return false;
    };
    // On 36 cells with 6 colours no line grows past 12 cells. The floor of 3 matches the shortest
    // line accepted at the end.
    const int longest = std::max(3, 2 * cells / colors);
    const int noise = std::max(2, cells / colors);
    for (int alive = cells; alive > colors; --alive) {
        int bestScore = std::numeric_limits<int>::max();
        int bestA = -1;
        int bestB = -1;
        for (int a = 0; a < cells; ++a) {
            if (!isEnd(a)) continue;
            for (int b : around(a)) {
                // Both ends of a possible join come up as `a`, so going only to a higher owner
                // tries the pair once and also rules out closing a line on itself.
                if (b < 0 || owner[b] <= owner[a] || !isEnd(b)) continue;
                const int length = static_cast<int>(lines[owner[a]].size() + lines[owner[b]].size());
                if (length > longest || touches(a, b)) continue;
                const int score = length + Below(noise);
                if (score < bestScore) {
                    bestScore = score;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        if (bestA < 0) break;
        Line& first = lines[owner[bestA]];
        Line& second = lines[owner[bestB]];
        // Turns the lines so that `bestA` is last and `bestB` first; the appended cells then
        // continue the path without a gap.
        if (first.back() != bestA) std::reverse(first.begin(), first.end());
        if (second.front() != bestB) std::reverse(second.begin(), second.end());
        for (int cell : second) owner[cell] = owner[bestA];
        first.insert(first.end(), second.begin(), second.end());
        second.clear();
    }
    std::vector<Line> result;
    for (Line& line : lines) {
        if (line.empty()) continue;
        // A line of one or two cells has nothing to draw between its ends, so it spoils the whole
        // filling.
        if (line.size() < 3) return std::nullopt;
        result.push_back(std::move(line));
    }
    return result;
}

// Colours count from 1, as 0 means no colour. Both ends get order 0 and inner cells their
// position, so a five-cell line reads 0, 1, 2, 3, 0.
std::vector<CellPair> NumberLines(int cells, const std::vector<std::vector<int>>& lines) {
    std::vector<CellPair> pairs(static_cast<std::size_t>(cells));
    for (std::size_t color = 0; color < lines.size(); ++color) {
        const auto& line = lines[color];
        for (std::size_t at = 0; at < line.size(); ++at) {
            const int order = at == 0 || at + 1 == line.size() ? 0 : static_cast<int>(at);
            pairs[line[at]] = {static_cast<int>(color) + 1, order};
        }
    }
    return pairs;
}

// Takes the smallest string over the board's symmetries, so equivalent boards share a key. The
// dimensions are not part of it: compare keys only between boards of the same size.
std::string EndPointKey(int rows, int cols, const std::vector<CellPair>& cells) {
    const std::vector<int> ends = EndPointColors(cells);
    std::string best;
    for (int transform = 0; transform < 8; ++transform) {
        const bool transpose = (transform & 4) != 0;
        // Swapping rows and columns fits only a square board, so others have four variants instead
        // of eight.
        if (transpose && rows != cols) continue;
        std::vector<int> moved(ends.size(), 0);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                int toR = (transform & 1) ? rows - 1 - r : r;
                int toC = (transform & 2) ? cols - 1 - c : c;
                if (transpose) std::swap(toR, toC);
                moved[toR * cols + toC] = ends[r * cols + c];
            }
        }
        std::vector<int> relabel(ends.size() + 1, 0);
        int nextLabel = 0;
        std::string key;
        for (int color : moved) {
            // Labels follow first appearance in the moved board, so colours 3, 0, 1, 3 become 1,
            // 0, 2, 1. This has to happen after the move, which changes the order of appearance.
            if (color != 0 && relabel[color] == 0) relabel[color] = ++nextLabel;
            key += static_cast<char>(color == 0 ? 0 : relabel[color]);
        }
        if (best.empty() || key < best) best = key;
    }
    return best;
}

}  // namespace levels
