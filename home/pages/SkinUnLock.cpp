/*
 * Offers the skin given to Load and sells it in OnClickBuy. The checks run in order: a price
 * exists, the skin is still locked, the gems suffice, the unlock is stored. Done then reports the
 * skin id and closes the dialog, so the caller sets the success action before the player can buy.
 */
#include "home/pages/SkinUnLock.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/profile/GM.h"
#include "home/pages/Skin.h"

REGISTER_COMPONENT(SkinUnLock);
REGISTER_METHOD(SkinUnLock, OnClickBuy);
REGISTER_METHOD(SkinUnLock, OnClickClose);

void SkinUnLock::Bind(engine::Fields& f) {
    f.Field("m_skins", m_skins);
    f.Field("m_skinIcon", m_skinIcon);
    f.Field("m_skinPrice", m_skinPrice);
    f.Field("prices", prices);
}

void SkinUnLock::Load(int skinID) {
    m_skinID = skinID;
    // Skin 2 reads index 1. Pictures and prices are checked apart because their lists may differ
    // in length; an id outside a list leaves that widget unchanged.
    if (m_skinIcon && Offered(m_skins.size())) m_skinIcon->sprite = m_skins[m_skinID - 1];
    if (m_skinPrice && Offered(prices.size())) m_skinPrice->text = std::to_string(prices[m_skinID - 1]);
}

void SkinUnLock::OnClickBuy() {
    if (!Offered(prices.size())) {
        engine::Debug::LogError("skin buy dialog has no price for skin " + std::to_string(m_skinID));
        return;
    }
    GM& gm = GM::GetInstance();
    std::vector<int> states = gm.GetSkinData();
    // Bought meanwhile (or never locked): nothing to pay, the skin is worn.
    if (Offered(states.size()) && states[m_skinID - 1] != Skin::kLocked) return Done();
    int price = prices[m_skinID - 1];
    // Done is not reached here, so the dialog stays open after the toast.
    if (!gm.isFullGEM(price)) return ToastManager::Show("TXT_NO_50001", true);
    if (!gm.SetSkinData(m_skinID, Skin::kOwned)) {
        engine::Debug::LogError("skin unlock not stored, nothing charged: skin " + std::to_string(m_skinID));
        return;
    }
    gm.ConsumeGEM(price);
    Done();
}

void SkinUnLock::Done() {
    // Runs before the close, because the action is held by the component being closed.
    if (OnUnlockSuccess) OnUnlockSuccess(m_skinID);
    OnClickClose();
}

void SkinUnLock::OnClickClose() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
}
