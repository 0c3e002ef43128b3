/*
 * Draws one task from two sources: the fixed row in Configs (text, target, award) and the player's
 * record in TaskData (value, status). The row redraws on enable, on start and when the task bus
 * names its id. A tap acts on the record's status; a finished task is claimed after the
 * interstitial, where TaskData must accept the claim before diamonds are added.
 */
#include "home/pages/tassskItem.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/config/Configs.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/TaskData.h"
#include "home/pages/ProgressRow.h"

REGISTER_COMPONENT(tassskItem);
REGISTER_METHOD(tassskItem, OnClickButton);

namespace {
// The table is keyed by text, so id 7 is looked up as "7"; an unknown id gives null.
const TTask* TaskRow(int id) { return Configs::TTasks.Find(std::to_string(id)); }
}  // namespace

void tassskItem::Bind(engine::Fields& f) {
    f.Field("id", id);
    f.Field("img_pregress", img_pregress);
    f.Field("txt_desc", txt_desc);
    f.Field("button", button);
    f.Field("btn_txt", btn_txt);
    f.Field("txt_progress", txt_progress);
    f.Field("txt_awards", txt_awards);
    f.Field("m_colors", m_colors);
    f.Field("m_colors2", m_colors2);
}

void tassskItem::OnEnable() { BindDataToUI(); }

void tassskItem::Start() {
    BindDataToUI();
    GlobalEventHandle::OnRefreshTaskHandle += {this, &tassskItem::DoRefresh};
    subscribed_ = true;
}

void tassskItem::OnDestroy() {
    // Removes only what Start added; a row destroyed earlier has no handler on the bus.
    if (subscribed_) GlobalEventHandle::OnRefreshTaskHandle -= {this, &tassskItem::DoRefresh};
    subscribed_ = false;
}

void tassskItem::DoRefresh(int changed) {
    if (changed == id) BindDataToUI();
}

void tassskItem::BindDataToUI() {
    const TTask* t = id == 0 ? nullptr : TaskRow(id);
    // Without a task the widgets keep what they show.
    if (!t) return;
    LocalData r = TaskData::GetInstance().Get(id);
    if (txt_awards) txt_awards->text = std::to_string(t->Item);
    if (txt_desc) txt_desc->SetText(t->Desc);
    // The count is capped at the target for display: value 7 with target 5 reads "5/5".
    if (txt_progress) txt_progress->text = std::to_string(std::min(r.value, t->Value)) + "/" + std::to_string(t->Value);
    if (img_pregress) img_pregress->SetFillAmount(ProgressRow::Fill(r.value, t->Value));
    ProgressRow::PaintButton(button.get(), btn_txt.get(), ProgressRow::ColorsForSkin(m_colors, m_colors2), r.status,
                             "TXT_NO_20002");
}

void tassskItem::OnClickButton() {
    // The same test as in BindDataToUI, so a row that shows no task cannot be claimed.
    if (id == 0 || !TaskRow(id)) return;
    LocalData r = TaskData::GetInstance().Get(id);
    switch (r.status) {
        case TaskData::TASK_STATUS_FINISHING:
            GlobalEventHandle::EmitDoClickBottom();
            return;
        case TaskData::TASK_STATUS_FINISHED: {
            AudioManager::Effect("sound_eff_task");
            // The claim waits for the interstitial; the row may be gone by then, the reward is not.
            engine::Ref<tassskItem> self(this);
            // Copied at the tap, so the claim does not read the row after the interstitial.
            int task = id;
            AdsManager::GetInstance().Play(AdType::GetTask, [self, task, key = r.key] {
                // A claim that TaskData turns down pays nothing and raises the same event as a tap
                // on an unfinished task.
                if (!TaskData::GetInstance().Finish(task)) return GlobalEventHandle::EmitDoClickBottom();
                if (const TTask* paid = TaskRow(key)) GM::GetInstance().AddDiamond(paid->Item, true);
                // Redrawn after Finish, so the button shows the new status.
                if (self) self->BindDataToUI();
            });
            return;
        }
        case TaskData::TASK_STATUS_RECEIVED:
            ToastManager::Show("TXT_NO_50006", true);
            return;
    }
}
