/*
 * Backtracking over board states. The constructor turns the end points into a neighbour table and
 * a start state; CountSolutions resets the counters and hands that state to Search. Search asks
 * Analyse which line end to grow, then recurses through Extend and Join, each working on its own
 * copy of the state. The counters, limit and budget are shared by the whole recursion, and so are
 * the scratch arrays, which hold nothing a state still needs once its children are searched.
 */
#include "tools/levels/level_solver.h"

#include <algorithm>

namespace levels {

// An early return leaves valid_ false, and CountSolutions then reports 0 without searching.
LevelSolver::LevelSolver(int rows, int cols, const std::vector<int>& ends) : cols_(cols) {
    // Multiplied in 64 bits, so huge dimensions cannot overflow before the comparison with
    // kMaxCells.
    const long long cells = static_cast<long long>(rows) * cols;
    if (rows < 1 || cols < 1 || cells > kMaxCells || static_cast<long long>(ends.size()) != cells) return;
    cells_ = static_cast<int>(cells);
    around_.resize(static_cast<std::size_t>(cells_));
    for (int i = 0; i < cells_; ++i) {
        // Up, right, down, left. On a 3x3 board cell 5 gets {2, -1, 8, 4}: it is in the last
        // column, so it has no right neighbour.
        around_[i] = {i >= cols_ ? i - cols_ : -1, i % cols_ != cols_ - 1 ? i + 1 : -1,
                      i < cells_ - cols_ ? i + cols_ : -1, i % cols_ != 0 ? i - 1 : -1};
    }
    std::array<int, kMaxColors + 1> seen{};
    for (int i = 0; i < cells_; ++i) {
        const int color = ends[i];
        if (color == 0) {
            ++start_.emptyCells;
            continue;
        }
        // The range test must come first because it guards the index into `seen`. A third end
        // point of a colour is refused here.
        if (color < 0 || color > kMaxColors || seen[color] == 2) return;
        start_.color[i] = static_cast<std::uint8_t>(color);
        start_.tipOf[i] = static_cast<std::uint8_t>(color);
        // The first end point in row-major order becomes side 0, the second side 1.
        start_.tip[color][seen[color]++] = static_cast<std::int16_t>(i);
        colors_ = std::max(colors_, color);
    }
    // A colour number without end points is skipped and stays closed, so a board may use colours 1
    // and 3 alone; a single end point makes the board invalid.
    for (int color = 1; color <= colors_; ++color) {
        if (seen[color] == 0) continue;
        if (seen[color] != 2) return;
        start_.open[color] = true;
        ++start_.openColors;
    }
    valid_ = true;
}

// A limit of 2 is enough to tell a unique solution from several. When the budget runs out, the
// result is just the number found so far. start_ is not changed, so the count can be repeated.
int LevelSolver::CountSolutions(int limit, long long nodeBudget) {
    limit_ = limit;
    budget_ = nodeBudget;
    found_ = 0;
    nodes_ = 0;
    exhausted_ = false;
    if (valid_) Search(start_);
    return found_;
}

// `b` must be a real cell: -1 would match the board's edge.
bool LevelSolver::Adjacent(int a, int b) const {
    const auto& around = around_[a];
    return std::find(around.begin(), around.end(), b) != around.end();
}

// Depth is bounded, since each step down either fills an empty cell or closes a colour. The budget
// is tested before a state is counted, so exhausted_ means that at least one more state was
// waiting.
void LevelSolver::Search(const State& state) {
    if (found_ >= limit_ || exhausted_) return;
    if (budget_ != 0 && nodes_ >= budget_) {
        exhausted_ = true;
        return;
    }
    ++nodes_;
    // With no open line left, nothing can fill the remaining cells, so a board with gaps is a dead
    // end.
    if (state.openColors == 0) {
        if (state.emptyCells == 0) ++found_;
        return;
    }
    Choice choice;
    if (!Analyse(state, choice)) return;
    const int color = choice.color;
    const int side = choice.side;
    // The other continuations of this end would strand the forced cell, so no branching is needed
    // and no solution is lost.
    if (choice.forcedCell >= 0) {
        Extend(state, color, side, choice.forcedCell);
        return;
    }
    const int from = state.tip[color][side];
    // Joining the last open colour while cells are still empty could not lead to a full board, so
    // that branch is skipped.
    if (Adjacent(from, state.tip[color][1 - side]) && (state.emptyCells == 0 || state.openColors > 1)) {
        Join(state, color);
    }
    // In a solution the chosen end has exactly one next step, so the join and these branches share
    // no solution and none is counted twice.
    for (int next : around_[from]) {
        if (next >= 0 && state.color[next] == 0) Extend(state, color, side, next);
    }
}

// Fails the state when some cell or line end is stuck; otherwise picks the end to extend: one with a
// forced step when there is one, else the end with the fewest ways on.
bool LevelSolver::Analyse(const State& state, Choice& choice) {
    // Slot 2 * colour + side holds the cell that line end must enter, or -1.
    auto& forced = forced_;
    std::fill(forced.begin(), forced.begin() + 2 * (colors_ + 1), -1);
    for (int cell = 0; cell < cells_; ++cell) {
        if (state.color[cell] != 0) continue;
        int emptyAround = 0;
        int tips = 0;
        std::array<int, 4> tipCells{};
        for (int next : around_[cell]) {
            if (next < 0) continue;
            if (state.color[next] == 0) {
                ++emptyAround;
            } else if (state.tipOf[next] != 0) {
                tipCells[tips++] = next;
            }
        }
        // An empty cell lies inside some line, so it needs two ways in or out.
        if (emptyAround + tips < 2) return false;
        // Without an empty neighbour the line must enter from one line end and leave to another,
        // which works just for the two ends of one colour. Ends of colours 1, 2 and 1 pass; 1 and
        // 2 fail.
        if (emptyAround == 0) {
            bool samePair = false;
            for (int a = 0; a < tips; ++a) {
                for (int b = a + 1; b < tips; ++b)
                    samePair |= state.tipOf[tipCells[a]] == state.tipOf[tipCells[b]];
            }
            if (!samePair) return false;
        }
        if (emptyAround + tips != 2) continue;
        // Exactly two ways: each neighbouring line end must step into this cell.
        for (int t = 0; t < tips; ++t) {
            const int color = state.tipOf[tipCells[t]];
            // Side 1 of colour 3 gives slot 7.
            const int slot = 2 * color + (state.tip[color][0] == tipCells[t] ? 0 : 1);
            // One line end cannot step into two different cells.
            if (forced[slot] >= 0 && forced[slot] != cell) return false;
            forced[slot] = cell;
        }
    }

    // Above the highest possible count of 4, so the first open end is taken as the initial choice.
    int fewest = 5;
    Choice forcedChoice;
    for (int color = 1; color <= colors_; ++color) {
        if (!state.open[color]) continue;
        for (int side = 0; side < 2; ++side) {
            const int from = state.tip[color][side];
            // An adjacent partner counts as one way on, since the line can close there.
            int ways = Adjacent(from, state.tip[color][1 - side]) ? 1 : 0;
            for (int next : around_[from]) ways += next >= 0 && state.color[next] == 0;
            if (ways == 0) return false;
            // One forced step is enough: the child state is analysed afresh and finds those that
            // remain.
            if (forced[2 * color + side] >= 0 && forcedChoice.forcedCell < 0) {
                forcedChoice = {color, side, forced[2 * color + side]};
            }
            if (ways < fewest) {
                fewest = ways;
                choice = {color, side, -1};
            }
        }
    }
    if (!RegionsReachable(state)) return false;
    if (forcedChoice.forcedCell >= 0) choice = forcedChoice;
    return true;
}

// Every empty region must be finished by a colour whose two line ends both touch it, and every open
// colour needs such a region unless its two ends already touch.
bool LevelSolver::RegionsReachable(const State& state) {
    // Flood fill numbers the connected empty regions; filled cells keep -1. Cells are marked when
    // pushed, so each enters the stack at most once and kMaxCells entries suffice.
    auto& region = region_;
    auto& stack = stack_;
    std::fill(region.begin(), region.begin() + cells_, -1);
    int regions = 0;
    for (int cell = 0; cell < cells_; ++cell) {
        if (state.color[cell] != 0 || region[cell] >= 0) continue;
        int top = 0;
        stack[top++] = cell;
        region[cell] = regions;
        while (top > 0) {
            const int at = stack[--top];
            for (int next : around_[at]) {
                if (next >= 0 && state.color[next] == 0 && region[next] < 0) {
                    region[next] = regions;
                    stack[top++] = next;
                }
            }
        }
        ++regions;
    }
    // A region is enclosed by filled cells, so a line that enters it from one end can finish only
    // if its other end touches the same region.
    auto& served = served_;
    std::fill(served.begin(), served.begin() + regions, false);
    for (int color = 1; color <= colors_; ++color) {
        if (!state.open[color]) continue;
        const int a = state.tip[color][0];
        const int b = state.tip[color][1];
        bool shared = false;
        for (int nearA : around_[a]) {
            if (nearA < 0 || region[nearA] < 0) continue;
            for (int nearB : around_[b]) {
                if (nearB >= 0 && region[nearB] == region[nearA]) {
                    served[region[nearA]] = true;
                    shared = true;
                }
            }
        }
        if (!shared && !Adjacent(a, b)) return false;
    }
    return std::all_of(served.begin(), served.begin() + regions, [](bool s) { return s; });
}

// `cell` must be empty and next to the chosen end. The old end keeps its colour but loses its tip
// mark, which turns it into the inside of the line. The caller's state stays intact for its next
// branch.
void LevelSolver::Extend(const State& state, int color, int side, int cell) {
    State next = state;
    const int from = next.tip[color][side];
    next.tipOf[from] = 0;
    next.color[cell] = static_cast<std::uint8_t>(color);
    next.tipOf[cell] = static_cast<std::uint8_t>(color);
    next.tip[color][side] = static_cast<std::int16_t>(cell);
    --next.emptyCells;
    Search(next);
}

// The two ends must be adjacent. No cell is filled; clearing both marks stops the neighbours from
// counting them as ways in.
void LevelSolver::Join(const State& state, int color) {
    State next = state;
    next.tipOf[next.tip[color][0]] = 0;
    next.tipOf[next.tip[color][1]] = 0;
    next.open[color] = false;
    --next.openColors;
    Search(next);
}

}  // namespace levels
