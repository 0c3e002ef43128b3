/*
 * Turns a progress record into what its row shows. A row picks its colour list with ColorsForSkin
 * and passes it to PaintButton, which chooses the entry by status.
 */
#include "home/pages/ProgressRow.h"

#include <algorithm>

#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"

namespace ProgressRow {

namespace {
constexpr const char* kClaimCaption = "TXT_NO_20001";
constexpr const char* kClaimedCaption = "TXT_NO_20004";
}  // namespace

float Fill(int value, int target) {
    if (target <= 0) return 1;
    // 3 of 4 gives 0.75; without the casts it would be 0.
    return std::min(1.f, static_cast<float>(value) / static_cast<float>(target));
}

const std::vector<engine::Color>& ColorsForSkin(const std::vector<engine::Color>& standard,
                                                const std::vector<engine::Color>& skin2) {
    // Returns a reference to one of the two arguments, so both lists must outlive its use.
    return GM::GetInstance().SkinID() == 2 ? skin2 : standard;
}

void PaintButton(engine::Image* button, LanguageComponent* caption, const std::vector<engine::Color>& colors,
                 int status, const std::string& inProgressCaption) {
    size_t entry = 0;
    std::string key;
    switch (status) {
        case AchiveData::ACHIVE_STATUS_FINISHING: entry = 0, key = inProgressCaption; break;
        case AchiveData::ACHIVE_STATUS_FINISHED: entry = 1, key = kClaimCaption; break;
        case AchiveData::ACHIVE_STATUS_RECEIVED: entry = 2, key = kClaimedCaption; break;
        default: return;
    }
    // Tested before either write, so colour and caption change together or not at all: a received
    // record with two colours changes neither.
    if (entry >= colors.size()) return;
    if (button) button->color = colors[entry];
    if (caption) caption->SetText(key);
}

}  // namespace ProgressRow
