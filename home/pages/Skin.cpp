/*
 * Draws one mark per skin from the stored states and the worn id, and redraws after each change. A
 * tap either wears the skin at once or, for a locked one, opens the buy dialog, whose success
 * action wears the skin and redraws the page.
 */
#include "home/pages/Skin.h"

#include "engine/data/fields.h"
#include "engine/ui/graphic.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/GM.h"
#include "home/pages/SkinUnLock.h"

REGISTER_COMPONENT(Skin);
REGISTER_METHOD(Skin, OnClickReturn);
REGISTER_METHOD_ARG(Skin, OnClickSkin, int);

void Skin::Bind(engine::Fields& f) {
    HomePage::Bind(f);
    f.Field("m_items", m_items);
    f.Field("m_sprites", m_sprites);
    f.Field("m_prefab_buy", m_prefab_buy);
}

void Skin::OnEnable() { InitUI(); }

void Skin::InitUI() {
    ShowVideoIfReady();
    // Sprites 0 to 2 are indexed below, so a shorter list leaves the marks as they are.
    if (m_items.empty() || m_sprites.size() < 3) return;
    std::vector<int> states = GM::GetInstance().GetSkinData();
    int worn = GM::GetInstance().SkinID();
    for (size_t i = 0; i < m_items.size() && i < states.size(); ++i) {
        engine::GameObject* status = m_items[i] ? m_items[i]->Find("img_status") : nullptr;
        auto* mark = status ? status->GetComponent<engine::Image>() : nullptr;
        if (!mark) continue;
        // Ids start at 1 and lists at 0: with skin 2 worn and owned, i = 1 gives skin 2 and
        // m_sprites[1].
        int skin = static_cast<int>(i) + 1;
        if (states[i] == kOwned || states[i] == kLent) mark->sprite = m_sprites[skin == worn ? 1 : 0];
        else if (states[i] == kLocked) mark->sprite = m_sprites[2];
    }
}

void Skin::OnClickSkin(int id) {
    std::vector<int> states = GM::GetInstance().GetSkinData();
    // With two stored states, ids 1 and 2 pass; 0 and 3 do nothing.
    if (id < 1 || id > static_cast<int>(states.size())) return;
    if (states[id - 1] == kLocked) return OpenBuyDialog(id);
    GM::GetInstance().SetLocalSkinID(id);
    InitUI();
}

void Skin::OpenBuyDialog(int id) {
    engine::GameObject* dialog = DialogManager::ShowTemplate(m_prefab_buy, false);
    SkinUnLock* buy = dialog ? dialog->GetComponent<SkinUnLock>() : nullptr;
    if (!buy) return;
    buy->Load(id);
    engine::Ref<Skin> page(this);
    // The page may be gone when the purchase succeeds; the skin is worn all the same and only the
    // redraw is skipped.
    buy->SetOnUnlockSuccess([page](int bought) {
        GM::GetInstance().SetLocalSkinID(bought);
        if (page) page->InitUI();
    });
}
