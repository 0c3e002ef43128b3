/*
 * Draws one achievement row from the chain's saved record, which holds the tier key, value and
 * status, and from the config row that key names. Enabling the row redraws it. A click on a
 * finished tier closes it in the record, pays its gems and draws the row again from the record as
 * it then stands.
 */
#include "home/pages/AchiveItem.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/config/Configs.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "home/pages/ProgressRow.h"

REGISTER_COMPONENT(AchiveItem);
REGISTER_METHOD(AchiveItem, OnClickButton);

namespace {
const TAchive* Tier(int key) { return Configs::TAchives.Find(std::to_string(key)); }
}  // namespace

void AchiveItem::Bind(engine::Fields& f) {
    f.Field("achiveType", type);  // "type" names the component in a template
    f.Field("img_progress", img_progress);
    f.Field("txt_title", txt_title);
    f.Field("txt_desc", txt_desc);
    f.Field("txt_src", txt_src);
    f.Field("txt_awards", txt_awards);
    f.Field("btn_get", btn_get);
    f.Field("m_btn_txt", m_btn_txt);
    f.Field("img_icon", img_icon);
    f.Field("sprites", sprites);
    f.Field("m_btnColors", m_btnColors);
    f.Field("m_btnColors2", m_btnColors2);
}

void AchiveItem::OnEnable() { BindDataToUI(); }

void AchiveItem::BindDataToUI() {
    LocalData r = AchiveData::GetInstance().Get(type);
    const TAchive* t = Tier(r.key);
    // An unknown tier is logged and the row keeps what it showed before.
    if (!t) {
        engine::Debug::LogError("achievement " + std::to_string(type) + " names no tier row: " + std::to_string(r.key));
        return;
    }
    if (img_progress) img_progress->SetFillAmount(ProgressRow::Fill(r.value, t->Value));
    if (txt_title) txt_title->SetText(t->Title);
    if (txt_desc) txt_desc->SetText(t->Desc);
    // The value is printed as stored, so 12 of 10 reads "12/10" while the bar stops at full.
    if (txt_src) txt_src->text = std::to_string(r.value) + "/" + std::to_string(t->Value);
    if (txt_awards) txt_awards->text = std::to_string(t->Item);
    ShowIcon(t->ID);
    ProgressRow::PaintButton(btn_get.get(), m_btn_txt.get(), ProgressRow::ColorsForSkin(m_btnColors, m_btnColors2),
                             r.status, "TXT_NO_20001");
}

// Icons go by tier (the row id's last two digits, from 1); later tiers keep the last icon, and an id
// ending in 00 takes the first.
void AchiveItem::ShowIcon(int tierID) {
    // The empty check also protects the index below, where a size of 0 minus 1 would wrap round to
    // a huge number.
    if (!img_icon || sprites.empty()) return;
    int tier = tierID % 100;
    // Id 203 is tier 3 and takes entry 2; with only two sprites it takes entry 1.
    size_t index = tier < 1 ? 0 : std::min<size_t>(static_cast<size_t>(tier), sprites.size()) - 1;
    img_icon->sprite = sprites[index];
}

void AchiveItem::OnClickButton() {
    AchiveData& achives = AchiveData::GetInstance();
    LocalData r = achives.Get(type);
    if (r.status == AchiveData::ACHIVE_STATUS_FINISHING) return ToastManager::Show("TXT_NO_50016", true);
    if (r.status == AchiveData::ACHIVE_STATUS_RECEIVED) return ToastManager::Show("TXT_NO_50017", true);
    // The key is noted before Finish, so the payment goes by the tier being claimed whatever
    // Finish does to the record.
    int claimedKey = r.key;
    // When Finish refuses, nothing is paid and the row is not redrawn.
    if (!achives.Finish(type)) return;
    if (const TAchive* claimed = Tier(claimedKey)) GM::GetInstance().AddDiamond(claimed->Item, true);
    BindDataToUI();
    AudioManager::Effect("sound_eff_achive");
}
