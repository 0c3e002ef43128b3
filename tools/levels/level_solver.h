// Counts the ways to fill a line-connect board given only its end points: every cell covered, each
// colour joined by one line of orthogonal steps. The search grows both ends of every open line,
// always extending the most constrained end, and prunes states with a cell that can no longer be
// passed through or an empty region that no open colour can reach from both of its ends.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace levels {

class LevelSolver {
  public:
    static constexpr int kMaxCells = 256;
    static constexpr int kMaxColors = 85;

    // `ends[i]` is the colour of the end point in cell i, or 0. A board of more than kMaxCells cells, a
    // colour outside 1..kMaxColors or one without exactly two end points has no solutions.
    LevelSolver(int rows, int cols, const std::vector<int>& ends);

    // Stops as soon as `limit` solutions are found, or once the search has visited `nodeBudget` states
    // (0 = no budget); BudgetExhausted() tells the two apart.
    int CountSolutions(int limit, long long nodeBudget = 0);
    long long Nodes() const { return nodes_; }
    bool BudgetExhausted() const { return exhausted_; }

  private:
    struct State {
        std::array<std::uint8_t, kMaxCells> color{};  // 0 = empty
        std::array<std::uint8_t, kMaxCells> tipOf{};  // colour whose open line ends here, 0 = none
        std::array<std::array<std::int16_t, 2>, kMaxColors + 1> tip{};
        std::array<bool, kMaxColors + 1> open{};
        int emptyCells = 0;
        int openColors = 0;
    };
    struct Choice {
        int color = 0;
        int side = 0;
        int forcedCell = -1;
    };

    void Search(const State& state);
    bool Analyse(const State& state, Choice& choice);
    bool RegionsReachable(const State& state);
    bool Adjacent(int a, int b) const;
    void Extend(const State& state, int color, int side, int cell);
    void Join(const State& state, int color);

    int cols_;
    int cells_ = 0;
    int colors_ = 0;
    bool valid_ = false;
    std::vector<std::array<int, 4>> around_;  // -1 where the board ends
    State start_;
    // Scratch of one analysis; a state is analysed completely before its children are searched.
    std::array<int, 2 * (kMaxColors + 1)> forced_{};
    std::array<int, kMaxCells> region_{};
    std::array<int, kMaxCells> stack_{};
    std::array<bool, kMaxCells> served_{};
    int limit_ = 1;
    int found_ = 0;
    long long nodes_ = 0;
    long long budget_ = 0;
    bool exhausted_ = false;
};

}  // namespace levels
