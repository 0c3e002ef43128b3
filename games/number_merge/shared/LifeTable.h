// Shared room: the model-side pieces both number-merge games use (the weighted life tables, the
// gravity record).
//
// The weighted life tables ("Config/Life", "Config/Life2"): checked once when a board model opens, so
// that a broken table is reported instead of making the "draw again while 0" loop spin forever.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/config/Configs.h"

namespace LifeTable {

// "" when the table can feed a queue: no negative weight, a total weight that is positive and fits a
// draw, at least one non-zero number with a positive weight, and every number accepted by `showable`.
std::string Check(const OrderedMap<TLife>& table, std::string_view name,
                  const std::function<bool(int)>& showable);

// One weighted draw: r uniform in 1..total, the first record whose running sum reaches r. The table
// must have passed Check. May return 0 when the table holds a 0 record.
int Draw(const OrderedMap<TLife>& table);

}  // namespace LifeTable
