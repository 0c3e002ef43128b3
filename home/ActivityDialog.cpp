/*
 * Looks up a day's gems in the sign-in table for display, then again at the button press, where
 * the day's flag in LoginData decides whether anything is paid.
 */
#include "home/ActivityDialog.h"

#include "engine/core/log.h"
#include "foundation/clock/LoginData.h"
#include "foundation/config/Configs.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/GM.h"

REGISTER_COMPONENT(ActivityDialog);
REGISTER_METHOD(ActivityDialog, OnClickButton);

void ActivityDialog::Load(int day) {
    const TActivity* reward = Configs::TActivitys.Find(std::to_string(day));
    if (!reward) return;
    // Stored only once the record is found: after a failed Load on a fresh dialog the day stays 0,
    // which Claim refuses.
    m_day = day;
    ShowReward(day, reward->Item);
    PlayAni();
}

void ActivityDialog::OnClickButton() {
    if (Claim() && OnClaimHandle) OnClaimHandle();
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close();
}

bool ActivityDialog::Claim() {
    const TActivity* reward = Configs::TActivitys.Find(std::to_string(m_day));
    const auto days = LoginData::GetInstance().GetSignInData();
    // Days count from 1 and flags from 0: day 3 pays only while days[2] is 1.
    if (!reward || m_day < 1 || m_day > static_cast<int>(days.size()) || days[m_day - 1] != 1) return false;
    // Marked first: the day can never pay twice, even if the payment is interrupted.
    LoginData::GetInstance().SetSignInData(m_day, 0);
    GM::GetInstance().AddDiamond(reward->Item, true);
    return true;
}
