// The paid hint, which lays one colour's stored solution, and the novice guide of the first level.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "foundation/profile/GM.h"
#include "foundation/events/GlobalEventHandle.h"
#include "games/line_connect/model/G3BoardGenerator.h"

namespace {

using Node_type = G3BoardGenerator::Node_type;

// The cells each guide stage allows on the 5 x 5 guide level; together they cover the board once.
const std::vector<int> kGuideCells[] = {
    {15, 19, 20, 21, 22, 23, 24},
    {6, 7, 8, 11, 16},
    {0, 1, 2, 3, 4, 5, 9, 10, 13, 14},
    {12, 17, 18},
};
// Must match the number of lists in kGuideCells, as it is the bound for indexing them.
constexpr int kGuideStages = 4;

}  // namespace

// Rebuilds m_path as one list per colour, running from one end point through the cells in order to
// the other. The lists are built aside and moved in only when every colour has passed, so a
// failure leaves m_path empty.
bool G3BoardGenerator::InitTipsPath() {
    m_path.clear();
    const int target = m_map_config.Target;
    auto fail = [&](const std::string& why) {
        engine::Debug::LogError("game 3 level " + std::to_string(m_map_config.ID) + " has no usable solution: " + why);
        return false;
    };
    if (target < 1 || m_node_config.empty()) return fail("no solution data");
    std::vector<std::vector<std::array<int, 3>>> path(target);
    for (int i = 0; i < static_cast<int>(m_node_config.size()); ++i) {
        const auto [c, o] = m_node_config[i];
        if (c < 1 || c > target) return fail("colour " + std::to_string(c) + " at cell " + std::to_string(i));
        path[c - 1].push_back({i, c, o});
    }
    for (int c = 1; c <= target; ++c) {
        auto& list = path[c - 1];
        const std::string name = "colour " + std::to_string(c);
        // Sorting by order brings both end points, order 0, to the front. The third item must then
        // have order 1, which rules out a third end point as well as a missing first cell.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a[2] < b[2]; });
        if (list.size() < 3 || list[0][2] != 0 || list[1][2] != 0 || list[2][2] != 1)
            return fail(name + " needs exactly two end points and a cell of order 1");
        // The end point beside the cell of order 1 starts the line; the other one closes it.
        std::vector<int> around = GetAroundNode(list[2][0]);
        auto first = std::find_if(around.begin(), around.end(), [&](int n) { return n == list[0][0] || n == list[1][0]; });
        if (first == around.end()) return fail(name + ": no end point touches its cell of order 1");
        if (*first == list[1][0]) std::swap(list[0], list[1]);
        // Moves the second end point to the back: orders 0, 0, 1, 2, 3 become 0, 1, 2, 3, 0.
        std::rotate(list.begin() + 1, list.begin() + 2, list.end());
        for (size_t k = 1; k < list.size(); ++k) {
            around = GetAroundNode(list[k - 1][0]);
            if (std::find(around.begin(), around.end(), list[k][0]) == around.end())
                return fail(name + " is not one connected line");
        }
    }
    m_path = std::move(path);
    return true;
}

// Gives the lowest colour that is not laid as in the solution, or 0 when none needs help.
int G3BoardGenerator::GetNeedTipsColor() {
    const int cells = std::min(CellCount(), static_cast<int>(m_node_config.size()));
    for (int c = 1; c <= m_map_config.Target; ++c) {
        Color_Node* endPoint = nullptr;
        bool differs = false;
        for (int i = 0; i < cells && !differs; ++i) {
            Color_Node* cell = GetNode(i);
            const bool onSolution = m_node_config[i][0] == c;
            // Differs in both directions: a solution cell without the colour, or the colour on a
            // cell outside its solution. If cell 7 belongs to colour 2 but is painted 3, both
            // colours differ and 2 is returned first.
            differs = onSolution != (cell->color == c);
            if (onSolution && m_node_config[i][1] == 0 && !endPoint) endPoint = cell;
        }
        // Matching colours on a line that is still open need help too.
        if (differs || !endPoint || !CheckIsConnected(*endPoint)) return c;
    }
    return 0;
}

void G3BoardGenerator::GetPrompted() {
    // A won board, or one that needs nothing, costs nothing.
    if (!Playable()) return;
    // The path is built once per board and kept for later hints, until DestroyMap clears the flag.
    if (!mask_tips_click || m_path.size() != static_cast<size_t>(m_map_config.Target)) {
        if (!InitTipsPath()) return;
        mask_tips_click = true;
    }
    const int color = GetNeedTipsColor();
    if (color == 0) return;
    GM& gm = GM::GetInstance();
    // Too few gems opens the shop and leaves the board unchanged.
    if (!gm.isFullGEM(TIPS_PRICE)) {
        GlobalEventHandle::EmitClickPageButtonHandle("shop", 0);
        return;
    }
    // Gems are taken only now, after the path, the colour and the balance have been checked, so
    // none of the early returns costs anything.
    gm.ConsumeGEM(TIPS_PRICE);
    LayTips(color);
    DoRefreshHandle.Invoke();
}

// Needs a built m_path and a colour from 1 to Target. Clearing the colour first means that any
// segment met on the way belongs to another colour's line.
void G3BoardGenerator::LayTips(int color) {
    CleanAllColor(color);
    const auto& list = m_path[color - 1];
    Color_Node* current = GetNode(list[0][0]);
    for (size_t k = 1; k < list.size(); ++k) {
        Color_Node* cell = GetNode(list[k][0]);
        // A free cell extends the line, the closing end point is linked as partner, and a cell
        // held by another line is taken over.
        switch (cell->type) {
            case Node_type::NONE: Append(*current, *cell); break;
            case Node_type::TARGET: LinkPartner(*current, *cell); break;
            case Node_type::SEGMENT: TakeOver(*current, *cell); break;
        }
        current = cell;
    }
}

void G3BoardGenerator::StartNoviceGuide(int idx) {
    engine::Debug::Log("Begin Novice guide");
    mask_isInGuide = idx;
    l_guides.clear();
    // Running past the last stage is the normal end of the guide: after stage 3, AdvanceGuide asks
    // for 4 and the guide stops.
    if (idx < 0 || idx >= kGuideStages) {
        StopNoviceGuide();
        return;
    }
    l_guides = kGuideCells[idx];
    if (G3BoardView* view = View()) view->PlayHandAnimation(idx);
}

void G3BoardGenerator::StopNoviceGuide() {
    mask_isInGuide = -1;
    l_guides.clear();
    if (G3BoardView* view = View()) view->StopHandAnimation();
}

// Outside the guide the list is empty and the answer is false for every cell, so it means
// something only while a stage is running.
bool G3BoardGenerator::HandelGuideClick(int idx) const {
    return std::find(l_guides.begin(), l_guides.end(), idx) != l_guides.end();
}

void G3BoardGenerator::AdvanceGuide() {
    // Without this test a stopped guide, at -1, would start again at stage 0.
    if (mask_isInGuide != -1) StartNoviceGuide(mask_isInGuide + 1);
}
