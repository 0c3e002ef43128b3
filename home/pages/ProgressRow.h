// Drawing shared by the achievement and task rows: the progress bar's fill and the claim button's
// colour and caption by the record's status.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "foundation/language/LanguageComponent.h"

namespace ProgressRow {

// value / target, capped at 1; a target of 0 (or less) counts as reached.
float Fill(int value, int target);

// The button's colour list for the worn skin: the second one for skin 2.
const std::vector<engine::Color>& ColorsForSkin(const std::vector<engine::Color>& standard,
                                                const std::vector<engine::Color>& skin2);

// Status -1, -2, -3 take colour entry 0, 1, 2 and their caption (`inProgressCaption`, "Claim",
// "Claimed"); any other status, or a colour list too short for it, leaves the button as it is.
void PaintButton(engine::Image* button, LanguageComponent* caption, const std::vector<engine::Color>& colors,
                 int status, const std::string& inProgressCaption);

}  // namespace ProgressRow
