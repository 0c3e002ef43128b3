/*
 * Derives each day's look from the sign-in flags and the login streak, reading both afresh at
 * every redraw and click instead of keeping a copy. A click on a claimable day opens the reward
 * dialog, which does the claiming and calls back so that the page redraws. Return only raises the
 * "main" page event and leaves the switch to its listeners.
 */
#include "home/ActivityPage.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/clock/LoginData.h"
#include "foundation/config/Configs.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GlobalEventHandle.h"
#include "home/ActivityDialog.h"

REGISTER_COMPONENT(ActivityPage);
REGISTER_METHOD_ARG(ActivityPage, OnClickDay, int);
REGISTER_METHOD(ActivityPage, OnClickReturn);

namespace {
constexpr int kDays = 7;

int Gems(int day) {
    const TActivity* reward = Configs::TActivitys.Find(std::to_string(day));
    // A day without a table record is drawn with 0 gems.
    return reward ? reward->Item : 0;
}
}  // namespace

void ActivityPage::Bind(engine::Fields& f) { f.Field("m_days", m_days); }

void ActivityPage::OnEnable() { Refresh(); }

void ActivityPage::Update() {
    Utils::BackListener(gameObject(), [this] { OnClickReturn(); });
}

ActivityDay::State ActivityPage::DayState(int day) {
    const LoginData& record = LoginData::GetInstance();
    const auto claimable = record.GetSignInData();
    // A day out of range counts as Upcoming, which OnClickDay ignores.
    if (day < 1 || day > kDays) return ActivityDay::State::Upcoming;
    if (claimable[day - 1] == 1) return ActivityDay::State::Claimable;
    // The streak never passes a day left unclaimed, so the days behind it were claimed.
    const int streak = std::clamp(record.GetSerialLoginCount(), 0, kDays);
    // With a streak of 3 and day 3 unclaimed, days 1 and 2 are Claimed, day 3 has already returned
    // Claimable above, and day 4 is Upcoming.
    return day <= streak ? ActivityDay::State::Claimed : ActivityDay::State::Upcoming;
}

void ActivityPage::Refresh() {
    for (size_t i = 0; i < m_days.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        if (m_days[i]) m_days[i]->Show(DayState(day), Gems(day));
    }
}

void ActivityPage::OnClickDay(int day) {
    switch (DayState(day)) {
        case ActivityDay::State::Claimable:
            break;
        case ActivityDay::State::Claimed:
            ToastManager::Show("TXT_NO_50006", true);
            return;
        case ActivityDay::State::Upcoming:
            return;
    }
    engine::GameObject* dialog = DialogManager::ShowTemplate("Prefabs/activityAwards", false);
    auto* reward = dialog ? dialog->GetComponent<ActivityDialog>() : nullptr;
    if (!reward) return;
    reward->Load(day);
    // Holds the page by Ref and tests it when called, since the page may be gone by the time the
    // claim is paid.
    reward->OnClaimHandle = [page = engine::Ref<ActivityPage>(this)] {
        if (page) page->Refresh();
    };
    AudioManager::Effect("sound_eff_button");
}

void ActivityPage::OnClickReturn() { GlobalEventHandle::EmitClickPageButtonHandle("main", 0); }
