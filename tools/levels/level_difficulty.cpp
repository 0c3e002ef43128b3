/*
 * Solves a board from its end points by deduction and prices the reasoning it took. The unknowns
 * are the edges between adjacent cells, each drawn or blocked until none is undecided. The
 * Estimator's constructor validates the input and lays out the grid; Run works on a copy of that
 * start board. Solve alternates forced moves with harder thoughts and guesses when no thought
 * helps. Draw, Block and Restrict make the changes to edges and colours and set `broken` on a
 * contradiction, which the callers test.
 */
#include "tools/levels/level_difficulty.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>

namespace levels {
namespace {

using Mask = std::uint64_t;
// One bit per colour in a 64-bit mask. Identity also uses this number to keep chains apart from
// colours.
constexpr int kMaxColors = 64;

// Colour 1 is bit 0 and colour 64 is bit 63. Colour 0 has no bit and must not be passed.
Mask Bit(int color) {
    return Mask{1} << (color - 1);
}

enum class EdgeState : std::uint8_t { Unknown, On, Off };

// One moment of a solve. Drawn edges join cells into chains (a union-find forest); a chain's root holds
// the colours the chain can still have and how many end points it contains.
struct Board {
    std::vector<EdgeState> edge;
    std::vector<int> parent;
    // Like `ends`, this is up to date at a chain's root alone; read it through Root.
    std::vector<Mask> colors;
    std::vector<int> ends;
    std::vector<int> on;    // drawn edges per cell
    std::vector<int> open;  // undecided edges per cell
    // Reaching 0 with the board unbroken means solved: Draw and Block have then made sure that
    // each cell has exactly the edges it needs.
    int undecided = 0;
    // Once set it stays set, so a contradiction is undone by dropping the copy of the board it
    // arose on.
    bool broken = false;
};

// Serves a single Run: the counters in estimate_ and work_ add up and are not reset.
class Estimator {
  public:
    Estimator(int rows, int cols, const std::vector<int>& ends, long long budget);
    DifficultyEstimate Run();

  private:
    enum class Outcome { Solved, Broken, Ambiguous, Aborted };
    // Kinds of deduction, easiest first.
    enum class Thought { None, Rule, Region, Trial, DeepTrial };

    Outcome Solve(Board& board);
    Thought Think(Board& board, int& lookAhead);
    Outcome Guess(Board& board);
    int Forced(Board& board);
    bool Rules(Board& board);
    bool NoSquare(Board& board, bool apply);
    bool NoColorDeadEnd(Board& board, bool apply);
    bool NoDeadEnd(Board& board);
    bool Regions(Board& board);
    bool Bottleneck(Board& board);
    bool Stuck(Board& board);
    bool Refute(Board& board, bool deep, int& cost);
    int Deduce(Board& board);
    std::vector<int> Tips(Board& board);
    std::vector<int> Hypotheses(Board& board);

    int Root(Board& board, int cell) const;
    long Identity(Board& board, int cell) const;
    Mask Finished(Board& board) const;
    bool Reach(Board& board, int color, int avoidRoot);
    void Draw(Board& board, int edge) const;
    void Block(Board& board, int edge) const;
    bool Restrict(Board& board, int cell, Mask allowed) const;
    int EdgeBetween(int a, int b) const;

    int rows_;
    int cols_;
    int cells_ = 0;
    int colors_ = 0;
    std::string error_;
    std::vector<std::array<int, 4>> around_;  // neighbour per direction, -1 off the board
    std::vector<std::array<int, 4>> edgeAt_;  // edge per direction, -1 off the board
    std::vector<std::array<int, 2>> edgeCells_;
    std::vector<int> need_;  // edges a cell has in the solution: 1 at an end point, else 2
    std::vector<std::array<int, 2>> endCells_;
    Board start_;
    // Rewritten by each Reach, so its marks must be used before the next call.
    std::vector<char> seen_;
    std::vector<int> stack_;
    long long budget_;
    // Counts the sweeps of Forced over all boards, trial copies and guessed branches included;
    // this is what the budget limits.
    long long work_ = 0;
    DifficultyEstimate estimate_;
};

// Faults are stored in error_ and end the setup early; Run looks at error_ before it touches the
// board.
Estimator::Estimator(int rows, int cols, const std::vector<int>& ends, long long budget)
    : rows_(rows), cols_(cols), budget_(budget) {
    if (rows < 1 || cols < 1 || static_cast<long long>(rows) * cols != static_cast<long long>(ends.size())) {
        error_ = "the end points do not match the board";
        return;
    }
    cells_ = rows * cols;
    for (int color : ends) {
        // Checked before any colour is turned into a bit, since a shift beyond the mask would be
        // undefined.
        if (color < 0 || color > kMaxColors) {
            error_ = "colour " + std::to_string(color) + " is outside 0.." + std::to_string(kMaxColors);
            return;
        }
        colors_ = std::max(colors_, color);
    }
    endCells_.assign(static_cast<std::size_t>(colors_) + 1, {-1, -1});
    around_.resize(static_cast<std::size_t>(cells_));
    edgeAt_.assign(static_cast<std::size_t>(cells_), {-1, -1, -1, -1});
    need_.resize(static_cast<std::size_t>(cells_));
    for (int cell = 0; cell < cells_; ++cell) {
        // The directions are up, right, down, left, with -1 where the board ends. Opposite
        // directions are two apart, which other code relies on.
        around_[cell] = {cell >= cols_ ? cell - cols_ : -1, cell % cols_ != cols_ - 1 ? cell + 1 : -1,
                         cell < cells_ - cols_ ? cell + cols_ : -1, cell % cols_ != 0 ? cell - 1 : -1};
        // Edges are numbered from each cell to its right and lower neighbours.
        for (int direction : {1, 2}) {
            const int next = around_[cell][direction];
            if (next < 0) continue;
            edgeAt_[cell][direction] = static_cast<int>(edgeCells_.size());
            // The neighbour stores the same edge number under the opposite direction: right (1)
            // becomes left (3), down (2) becomes up (0).
            edgeAt_[next][(direction + 2) % 4] = static_cast<int>(edgeCells_.size());
            edgeCells_.push_back({cell, next});
        }
        const int color = ends[cell];
        need_[cell] = color == 0 ? 2 : 1;
        if (color == 0) continue;
        auto& pair = endCells_[color];
        // The slots fill in order, so a taken second slot means this is the third end point.
        if (pair[1] >= 0) {
            error_ = "colour " + std::to_string(color) + " has more than two end points";
            return;
        }
        pair[pair[0] < 0 ? 0 : 1] = cell;
    }
    for (int color = 1; color <= colors_; ++color) {
        // An empty second slot covers a colour with one end point as well as a number skipped
        // below the highest colour.
        if (endCells_[color][1] < 0) {
            error_ = "colour " + std::to_string(color) + " does not have two end points";
            return;
        }
    }
    // Shifting by 64 is undefined, so the full mask is a case of its own. Three colours give
    // binary 111.
    const Mask all = colors_ == kMaxColors ? ~Mask{0} : (Mask{1} << colors_) - 1;
    start_.edge.assign(edgeCells_.size(), EdgeState::Unknown);
    start_.parent.resize(static_cast<std::size_t>(cells_));
    start_.colors.resize(static_cast<std::size_t>(cells_));
    start_.ends.resize(static_cast<std::size_t>(cells_));
    start_.on.assign(static_cast<std::size_t>(cells_), 0);
    start_.open.resize(static_cast<std::size_t>(cells_));
    start_.undecided = static_cast<int>(edgeCells_.size());
    // At the start each cell is a chain of its own: an end point knows its colour, any other cell
    // may have all of them.
    for (int cell = 0; cell < cells_; ++cell) {
        start_.parent[cell] = cell;
        start_.colors[cell] = ends[cell] == 0 ? all : Bit(ends[cell]);
        start_.ends[cell] = ends[cell] == 0 ? 0 : 1;
        start_.open[cell] = static_cast<int>(
            std::count_if(around_[cell].begin(), around_[cell].end(), [](int next) { return next >= 0; }));
    }
    seen_.resize(static_cast<std::size_t>(cells_));
    stack_.reserve(static_cast<std::size_t>(cells_));
}

// Turns the outcome into colours or an error text, then computes the score from the counters
// either way; after an error it covers the work done up to that point.
DifficultyEstimate Estimator::Run() {
    if (!error_.empty()) {
        estimate_.error = error_;
        return estimate_;
    }
    Board board = start_;
    switch (Solve(board)) {
        case Outcome::Solved:
            estimate_.colors.resize(static_cast<std::size_t>(cells_));
            // On a solved board each chain joins two end points of one colour, so its root has a
            // single bit left and the position of that bit is the colour less 1.
            for (int cell = 0; cell < cells_; ++cell)
                estimate_.colors[cell] = std::countr_zero(board.colors[Root(board, cell)]) + 1;
            break;
        case Outcome::Broken:
            estimate_.error = "the end points admit no solution";
            break;
        case Outcome::Ambiguous:
            estimate_.error = "the end points admit more than one solution";
            break;
        case Outcome::Aborted:
            estimate_.error = "the solve needs more than " + std::to_string(budget_) + " rounds";
            break;
    }
    const DifficultyEstimate& e = estimate_;
    estimate_.score = kForcedMoveCost * e.forcedMoves + kRuleCost * e.ruleStalls +
                      kRegionCost * e.regionStalls + kTrialCost * e.trials + kDeepTrialCost * e.deepTrials +
                      kLookAheadCost * e.lookAhead + kGuessCost * e.guesses;
    return estimate_;
}

// Returns with `board` solved, or with the reason why not. It also runs on guessed branches, whose
// moves and thoughts go into the same counters.
Estimator::Outcome Estimator::Solve(Board& board) {
    while (true) {
        estimate_.forcedMoves += Forced(board);
        // The budget is tested before the result is judged, here and after Think, where a search
        // cut short would look like one that found nothing.
        if (work_ > budget_) return Outcome::Aborted;
        if (board.broken) return Outcome::Broken;
        if (board.undecided == 0) return Outcome::Solved;
        // Forced moves ran out: think until a segment is decided. The stall counts once, as the hardest
        // thought it took; deductions that only narrow a cell's colours are part of the same stall.
        const int undecided = board.undecided;
        Thought hardest = Thought::None;
        int lookAhead = 0;
        // A thought may merely narrow colours and leave `undecided` as it was, so thinking goes
        // on. A rule that narrows followed by a region check that leads to a blocked edge counts
        // as one region stall.
        while (board.undecided == undecided && !board.broken) {
            const Thought thought = Think(board, lookAhead);
            if (work_ > budget_) return Outcome::Aborted;
            if (thought == Thought::None) break;
            // Relies on the order of the Thought values, in which a harder kind compares greater.
            hardest = std::max(hardest, thought);
            estimate_.forcedMoves += Forced(board);
        }
        switch (hardest) {
            // Reached when the very first thought of a stall fails. If thoughts run dry after some
            // narrowing, that stall is counted first and the guess follows in the next round.
            case Thought::None:
                return Guess(board);
            case Thought::Rule:
                ++estimate_.ruleStalls;
                break;
            case Thought::Region:
                ++estimate_.regionStalls;
                break;
            case Thought::Trial:
                ++estimate_.trials;
                break;
            case Thought::DeepTrial:
                ++estimate_.deepTrials;
                break;
        }
        estimate_.lookAhead += lookAhead;
    }
}

// Makes the easiest deduction there is; an assumption ruled out adds its look-ahead to `lookAhead`.
Estimator::Thought Estimator::Think(Board& board, int& lookAhead) {
    // A later kind is tried when the ones before it found nothing. A rule or region check that
    // uncovers a contradiction also counts as a thought; the broken board then ends the loop in
    // Solve.
    if (Rules(board)) return Thought::Rule;
    if (Regions(board)) return Thought::Region;
    int cost = 0;
    if (Refute(board, false, cost)) {
        lookAhead += cost;
        return Thought::Trial;
    }
    // The shallow search also returns false when the budget ran out, so that is ruled out before
    // the deeper one starts.
    if (work_ <= budget_ && Refute(board, true, cost)) {
        lookAhead += cost;
        return Thought::DeepTrial;
    }
    return Thought::None;
}

// Plays out every way on from the line end with the fewest; exactly one must lead to a solution.
Estimator::Outcome Estimator::Guess(Board& board) {
    const std::vector<int> tips = Tips(board);
    int tip = -1;
    for (int cell : tips) {
        // The fewest open edges mean the fewest branches to play out.
        if (tip < 0 || board.open[cell] < board.open[tip]) tip = cell;
    }
    // Edges are undecided but no line has an open end: all lines are closed and some cells can't
    // be covered any more.
    if (tip < 0) return Outcome::Broken;
    Board solved;
    int solutions = 0;
    // A tip lacks exactly one edge, so each solution draws exactly one of its undecided edges. The
    // branches therefore cover all solutions without overlap, and two solved branches are two
    // different solutions.
    for (int edge : edgeAt_[tip]) {
        if (edge < 0 || board.edge[edge] != EdgeState::Unknown) continue;
        ++estimate_.guesses;
        // Each branch gets its own copy, so a failed guess leaves no trace on the board, though
        // its moves stay in the counters.
        Board branch = board;
        Draw(branch, edge);
        const Outcome outcome = Solve(branch);
        // Two solutions inside one branch already settle the question for the whole board.
        if (outcome == Outcome::Aborted || outcome == Outcome::Ambiguous) return outcome;
        if (outcome == Outcome::Solved) {
            if (++solutions > 1) return Outcome::Ambiguous;
            solved = std::move(branch);
        }
    }
    if (solutions == 0) return Outcome::Broken;
    // Hands the one solved branch back through the caller's board.
    board = std::move(solved);
    return Outcome::Solved;
}

// Applies the forced moves until there are none; returns the segments drawn.
int Estimator::Forced(Board& board) {
    int moves = 0;
    bool changed = true;
    while (changed && !board.broken) {
        ++work_;
        changed = false;
        // Taken once per sweep. A line that closes during the sweep has set `changed`, so the next
        // sweep sees it.
        const Mask finished = Finished(board);
        for (int cell = 0; cell < cells_ && !board.broken; ++cell) {
            const int root = Root(board, cell);
            // A chain without an end point can't join a line that is already complete. With
            // colours 1 to 3 and colour 2 finished, binary 111 becomes 101.
            if (board.ends[root] == 0 && (board.colors[root] & finished) != 0) {
                Restrict(board, cell, ~finished);
                changed = true;
            }
            if (board.open[cell] == 0) continue;
            const bool full = board.on[cell] == need_[cell];
            // All edges still open are needed. A corner cell that is no end point starts with 0
            // drawn, 2 open and needs 2, so both are drawn. Drawing keeps the sum on + open, so
            // the flag holds for the whole inner loop.
            const bool exact = board.on[cell] + board.open[cell] == need_[cell];
            for (int direction = 0; direction < 4 && !board.broken; ++direction) {
                const int edge = edgeAt_[cell][direction];
                if (edge < 0 || board.edge[edge] != EdgeState::Unknown) continue;
                const int otherRoot = Root(board, around_[cell][direction]);
                // Three reasons to block: the cell has all its edges, the edge would close a loop
                // within one chain, or the two chains have no colour in common. If the cell needed
                // that edge, Block marks the board broken.
                if (full || otherRoot == Root(board, cell) ||
                    (board.colors[Root(board, cell)] & board.colors[otherRoot]) == 0) {
                    Block(board, edge);
                    changed = true;
                } else if (exact) {
                    Draw(board, edge);
                    ++moves;
                    changed = true;
                }
            }
        }
    }
    return moves;
}

// Stops at the first rule that changes or breaks the board, so one call is one deduction and the
// forced moves get their turn before the next.
bool Estimator::Rules(Board& board) {
    return NoDeadEnd(board) || NoSquare(board, true) || NoColorDeadEnd(board, true);
}

// Three cells of a 2x2 block that are sure to share a colour keep the fourth out of it. Without
// `apply` only reports a block that already has one colour.
bool Estimator::NoSquare(Board& board, bool apply) {
    for (int row = 0; row + 1 < rows_; ++row) {
        for (int col = 0; col + 1 < cols_; ++col) {
            const int corner = row * cols_ + col;
            // Clockwise, so each cell's block neighbours are the cells before and after it.
            const std::array<int, 4> block = {corner, corner + 1, corner + cols_ + 1, corner + cols_};
            // Identities instead of colours let the rule work on a chain whose colour is still
            // open.
            std::array<long, 4> identity{};
            for (int i = 0; i < 4; ++i) identity[i] = Identity(board, block[i]);
            for (int w = 0; w < 4; ++w) {
                const int before = (w + 3) % 4;
                const int after = (w + 1) % 4;
                const int across = (w + 2) % 4;
                // w is the odd cell out; the rule applies when the other three cells share an
                // identity.
                if (identity[before] != identity[after] || identity[after] != identity[across]) continue;
                if (identity[w] == identity[after]) {
                    board.broken = true;
                    return true;
                }
                if (!apply) continue;
                bool changed = false;
                // The cell across is diagonal and has no edge to w, so there are two edges to
                // block.
                for (int side : {before, after}) {
                    const int edge = EdgeBetween(block[w], block[side]);
                    if (board.edge[edge] == EdgeState::Unknown) {
                        Block(board, edge);
                        changed = true;
                    }
                }
                // An identity below 64 is a colour's bit position, hence the + 1. For a chain of
                // unknown colour there is nothing to strike out, and blocking the edges has to do.
                if (identity[after] < kMaxColors)
                    changed |= Restrict(board, block[w], ~Bit(static_cast<int>(identity[after]) + 1));
                if (changed) return true;
            }
        }
    }
    return false;
}

// A cell can have a colour only if that colour can come in and go out. Without `apply` only reports a
// cell that no colour can pass.
bool Estimator::NoColorDeadEnd(Board& board, bool apply) {
    for (int cell = 0; cell < cells_; ++cell) {
        const Mask colors = board.colors[Root(board, cell)];
        // Cells whose colour is settled are passed over; this rule narrows cells that still have a
        // choice.
        if (std::popcount(colors) < 2) continue;
        Mask passable = 0;
        for (Mask rest = colors; rest != 0; rest &= rest - 1) {
            // Isolates the lowest bit set: binary 0110 gives 0010, and the loop step then clears
            // it.
            const Mask color = rest & ~(rest - 1);
            int ways = 0;
            for (int direction = 0; direction < 4; ++direction) {
                const int edge = edgeAt_[cell][direction];
                if (edge < 0 || board.edge[edge] == EdgeState::Off) continue;
                // Drawn edges count as ways too, as the neighbour then belongs to the same chain
                // and shares its colours. An end point needs one way, any other cell two.
                ways += (board.colors[Root(board, around_[cell][direction])] & color) != 0;
            }
            if (ways >= need_[cell]) passable |= color;
        }
        if (passable == colors) continue;
        if (passable == 0) {
            board.broken = true;
            return true;
        }
        if (apply) {
            // Restrict narrows the whole chain, so the rule returns at once instead of going on
            // with stale ways.
            Restrict(board, cell, passable);
            return true;
        }
    }
    return false;
}

// A segment is not drawn when finishing its cell would leave a neighbour too few ways in or out.
bool Estimator::NoDeadEnd(Board& board) {
    for (int edge = 0; edge < static_cast<int>(edgeCells_.size()); ++edge) {
        if (board.edge[edge] != EdgeState::Unknown) continue;
        for (int cell : edgeCells_[edge]) {
            // Looks at edges that would be a cell's last: drawing one blocks the cell's other open
            // edges, each of which costs a neighbour one way.
            if (board.on[cell] + 1 != need_[cell]) continue;
            for (int direction = 0; direction < 4; ++direction) {
                const int other = edgeAt_[cell][direction];
                if (other < 0 || other == edge || board.edge[other] != EdgeState::Unknown) continue;
                const int next = around_[cell][direction];
                // A neighbour that needs 2 edges with 0 drawn and 2 open would be left with 1, so
                // this edge can't be drawn.
                if (board.on[next] + board.open[next] - 1 < need_[next]) {
                    Block(board, edge);
                    return true;
                }
            }
        }
    }
    return false;
}

// Floods the board once per unfinished colour. A partner out of reach breaks the board, and cells
// the flood missed lose the colour.
bool Estimator::Regions(Board& board) {
    const Mask finished = Finished(board);
    for (int color = 1; color <= colors_; ++color) {
        if ((finished & Bit(color)) != 0) continue;
        if (!Reach(board, color, -1)) {
            board.broken = true;
            return true;
        }
        bool changed = false;
        // Uses the marks of the Reach just made. The first colour that changes something ends the
        // call, so that the next one starts from the narrowed masks.
        for (int cell = 0; cell < cells_; ++cell) {
            if (!seen_[cell]) changed |= Restrict(board, cell, ~Bit(color));
        }
        if (changed) return true;
    }
    // Runs when the plain floods found nothing, as it needs one flood per candidate chain.
    return Bottleneck(board);
}

// A cell whose chain, were it another colour, would wall a colour off from its partner takes that colour.
bool Estimator::Bottleneck(Board& board) {
    const Mask finished = Finished(board);
    for (int color = 1; color <= colors_; ++color) {
        if ((finished & Bit(color)) != 0) continue;
        std::vector<int> candidates;
        for (int cell = 0; cell < cells_; ++cell) {
            const int root = Root(board, cell);
            const Mask colors = board.colors[root];
            // Lists each chain once, by its root, if it may have the colour but is not settled on
            // it. End points are settled from the start, so their chains are never candidates.
            if (root == cell && (colors & Bit(color)) != 0 && colors != Bit(color))
                candidates.push_back(root);
        }
        for (int root : candidates) {
            if (!Reach(board, color, root)) {
                // The line has to pass through this chain, so all its other colours fall away.
                Restrict(board, root, Bit(color));
                return true;
            }
        }
    }
    return false;
}

// What a look-ahead sees at a glance once its forced moves run out: a cell no colour can pass, a block
// of one colour, a colour walled off from its partner.
bool Estimator::Stuck(Board& board) {
    if (NoColorDeadEnd(board, false) || NoSquare(board, false)) return true;
    const Mask finished = Finished(board);
    for (int color = 1; color <= colors_; ++color) {
        if ((finished & Bit(color)) == 0 && !Reach(board, color, -1)) return true;
    }
    return false;
}

// Assumes each way on from each line end in turn; the one whose look-ahead breaks the board soonest is
// ruled out. `cost` is the moves that look-ahead took.
bool Estimator::Refute(Board& board, bool deep, int& cost) {
    int best = -1;
    // Starts at the highest value, so the first contradiction is accepted. It keeps that value
    // when nothing is refuted, so callers may use `cost` after a true result alone.
    cost = INT_MAX;
    for (int edge : Hypotheses(board)) {
        // The assumption is played out on a copy; what remains of it on the real board is the one
        // blocked edge.
        Board trial = board;
        Draw(trial, edge);
        int steps = 0;
        if (deep) {
            steps = Deduce(trial);
        } else {
            steps = Forced(trial);
            // The shallow look-ahead draws forced moves and then takes one look, while the deep
            // one keeps applying rules and region checks.
            if (!trial.broken && Stuck(trial)) trial.broken = true;
        }
        if (work_ > budget_) return false;
        // Strictly fewer steps are needed to replace the best, so ties go to the earlier edge:
        // steps of 7, 3 and 3 pick the second at cost 3.
        if (trial.broken && steps < cost) {
            best = edge;
            cost = steps;
        }
    }
    if (best < 0) return false;
    Block(board, best);
    return true;
}

// Forced moves, rules and region checks until none applies; returns how many moves and deductions.
int Estimator::Deduce(Board& board) {
    int steps = 0;
    while (true) {
        steps += Forced(board);
        if (board.broken || work_ > budget_) return steps;
        if (!Rules(board) && !Regions(board)) return steps;
        ++steps;
    }
}

// The open end of each unfinished line: an end point with nothing drawn, or the last cell drawn from it.
std::vector<int> Estimator::Tips(Board& board) {
    std::vector<int> tips;
    for (int color = 1; color <= colors_; ++color) {
        for (int end : endCells_[color]) {
            int previous = -1;
            int cell = end;
            // Walks on while the cell has all its edges; the first one that lacks an edge is the
            // tip. A finished line runs past its far end point, where no next cell is found, and
            // yields no tip.
            while (cell >= 0 && board.on[cell] == need_[cell]) {
                int next = -1;
                for (int direction = 0; direction < 4 && next < 0; ++direction) {
                    const int edge = edgeAt_[cell][direction];
                    const int neighbour = around_[cell][direction];
                    // Excluding the previous cell keeps the walk from turning back along the edge
                    // it came by.
                    if (edge >= 0 && board.edge[edge] == EdgeState::On && neighbour != previous)
                        next = neighbour;
                }
                previous = cell;
                cell = next;
            }
            if (cell >= 0) tips.push_back(cell);
        }
    }
    return tips;
}

// The undecided edges at the tips. Two tips side by side share an edge, which is listed once so
// that it isn't tried twice.
std::vector<int> Estimator::Hypotheses(Board& board) {
    std::vector<int> edges;
    for (int tip : Tips(board)) {
        for (int edge : edgeAt_[tip]) {
            if (edge >= 0 && board.edge[edge] == EdgeState::Unknown &&
                std::find(edges.begin(), edges.end(), edge) == edges.end()) {
                edges.push_back(edge);
            }
        }
    }
    return edges;
}

// Shortens the path while climbing, so later lookups are quicker. This writes to board.parent but
// changes no cell's root, which is why even read-only callers need a mutable Board.
int Estimator::Root(Board& board, int cell) const {
    while (board.parent[cell] != cell) {
        board.parent[cell] = board.parent[board.parent[cell]];
        cell = board.parent[cell];
    }
    return cell;
}

// Cells with the same identity are sure to end up one colour: a known colour, else the chain.
long Estimator::Identity(Board& board, int cell) const {
    const int root = Root(board, cell);
    const Mask colors = board.colors[root];
    return std::popcount(colors) == 1 ? std::countr_zero(colors) : kMaxColors + root;
}

// A colour is finished once both its end points are in the same chain.
Mask Estimator::Finished(Board& board) const {
    Mask finished = 0;
    for (int color = 1; color <= colors_; ++color) {
        if (Root(board, endCells_[color][0]) == Root(board, endCells_[color][1])) finished |= Bit(color);
    }
    return finished;
}

// Whether `color` can still run from one end point to the other through cells that may have it, keeping
// off the chain `avoidRoot`. Marks in seen_ the cells it reached.
bool Estimator::Reach(Board& board, int color, int avoidRoot) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stack_.clear();
    const int from = endCells_[color][0];
    seen_[from] = 1;
    stack_.push_back(from);
    while (!stack_.empty()) {
        const int cell = stack_.back();
        stack_.pop_back();
        for (int direction = 0; direction < 4; ++direction) {
            const int edge = edgeAt_[cell][direction];
            const int next = around_[cell][direction];
            if (edge < 0 || seen_[next] || board.edge[edge] == EdgeState::Off) continue;
            const int root = Root(board, next);
            if (root == avoidRoot || (board.colors[root] & Bit(color)) == 0) continue;
            seen_[next] = 1;
            stack_.push_back(next);
        }
    }
    // The flood does not stop at the partner, because Regions needs the full set of reachable
    // cells.
    return seen_[endCells_[color][1]] != 0;
}

// Drawing a drawn edge does nothing; drawing a blocked one is a contradiction.
void Estimator::Draw(Board& board, int edge) const {
    if (board.edge[edge] == EdgeState::On) return;
    if (board.edge[edge] == EdgeState::Off) {
        board.broken = true;
        return;
    }
    const auto [a, b] = edgeCells_[edge];
    board.edge[edge] = EdgeState::On;
    --board.undecided;
    for (int cell : {a, b}) {
        ++board.on[cell];
        --board.open[cell];
        if (board.on[cell] > need_[cell]) board.broken = true;
    }
    const int rootA = Root(board, a);
    const int rootB = Root(board, b);
    const Mask colors = board.colors[rootA] & board.colors[rootB];
    // A shared root means the edge closes a loop. In either case the chains stay unmerged, which
    // is harmless as a broken board is not solved further.
    if (rootA == rootB || colors == 0) {
        board.broken = true;
        return;
    }
    // The merged chain keeps the colours both sides allowed and counts the end points of both, at
    // the new root.
    board.parent[rootB] = rootA;
    board.colors[rootA] = colors;
    board.ends[rootA] += board.ends[rootB];
}

// The counterpart of Draw: a cell left with fewer drawn and open edges than it needs breaks the
// board.
void Estimator::Block(Board& board, int edge) const {
    if (board.edge[edge] == EdgeState::Off) return;
    if (board.edge[edge] == EdgeState::On) {
        board.broken = true;
        return;
    }
    board.edge[edge] = EdgeState::Off;
    --board.undecided;
    for (int cell : edgeCells_[edge]) {
        --board.open[cell];
        if (board.on[cell] + board.open[cell] < need_[cell]) board.broken = true;
    }
}

// Narrows the colours of the cell's whole chain and tells whether anything changed; callers use
// that to decide whether to go on. An empty mask breaks the board.
bool Estimator::Restrict(Board& board, int cell, Mask allowed) const {
    const int root = Root(board, cell);
    const Mask colors = board.colors[root] & allowed;
    if (colors == board.colors[root]) return false;
    board.colors[root] = colors;
    if (colors == 0) board.broken = true;
    return true;
}

// Gives -1 for cells that are not adjacent; NoSquare asks about neighbours within a block alone.
int Estimator::EdgeBetween(int a, int b) const {
    for (int direction = 0; direction < 4; ++direction) {
        if (around_[a][direction] == b) return edgeAt_[a][direction];
    }
    return -1;
}

}  // namespace

DifficultyEstimate EstimateDifficulty(int rows, int cols, const std::vector<int>& ends, long long budget) {
    return Estimator(rows, cols, ends, budget).Run();
}

// Solves from the end points, then compares the colours with the recorded ones cell by cell. The
// recorded order of cells along a line is not compared.
DifficultyEstimate EstimateLevel(int rows, int cols, const std::vector<CellPair>& cells) {
    DifficultyEstimate estimate = EstimateDifficulty(rows, cols, EndPointColors(cells));
    for (std::size_t i = 0; i < cells.size() && estimate.Solved(); ++i) {
        if (estimate.colors[i] != cells[i].color)
            estimate.error = "the solution found differs from the text at cell " + std::to_string(i);
    }
    return estimate;
}

}  // namespace levels
