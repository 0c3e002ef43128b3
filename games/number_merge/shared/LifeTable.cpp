/*
 * Picks numbers at random by weight, from tables that Check has accepted beforehand. Check returns
 * the first problem as text, and Draw relies on its guarantees instead of testing again.
 */
#include "games/number_merge/shared/LifeTable.h"

#include <climits>
#include <cstdint>

#include "engine/core/time.h"
#include "engine/text/format.h"

namespace LifeTable {

std::string Check(const OrderedMap<TLife>& table, std::string_view name,
                  const std::function<bool(int)>& showable) {
    // The sum is kept in 64 bits and stopped below INT_MAX, so that total + 1 in Draw still fits
    // an int.
    int64_t total = 0;
    bool drawable = false;
    for (const auto& [id, row] : table) {
        if (row.Percent < 0)
            return engine::Format("{0}: record {1} has a negative weight {2}", name, id, row.Percent);
        total += row.Percent;
        if (total >= INT_MAX) return engine::Format("{0}: the total weight is too large", name);
        if (row.Percent > 0 && row.Number != 0) drawable = true;
        if (row.Percent > 0 && !showable(row.Number))
            return engine::Format("{0}: record {1} holds {2}, which a tile cannot show", name, id,
                                  row.Number);
    }
    if (total <= 0) return engine::Format("{0}: the total weight is not positive", name);
    if (!drawable) return engine::Format("{0}: no non-zero number has a positive weight", name);
    return "";
}

int Draw(const OrderedMap<TLife>& table) {
    int total = 0;
    for (const auto& [id, row] : table) total += row.Percent;
    // With weights 2, 0 and 3, r runs from 1 to 5: 1 and 2 pick the first record, 3 to 5 the
    // third, and the zero weight is never picked.
    int r = engine::Random::Range(1, total + 1);
    int sum = 0;
    for (const auto& [id, row] : table) {
        sum += row.Percent;
        if (sum >= r) return row.Number;
    }
    return 0;
}

}  // namespace LifeTable
