/*
 * Fills a category card from the values passed to Init and reports presses. The card decides
 * nothing about progress itself: its owner supplies counts and lock state, and an unlocked press
 * is passed to the handler held by G3MapData.
 */
#include "games/line_connect/menu/G3Category.h"

#include "engine/data/fields.h"
#include "engine/text/format.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/language/LanguageComponent.h"
#include "games/line_connect/menu/G3MapData.h"

REGISTER_COMPONENT(G3Category);
REGISTER_METHOD(G3Category, OnClick);

void G3Category::Bind(engine::Fields& f) {
    f.Field("Img_Star", Img_Star);
    f.Field("Img_bg", Img_bg);
    f.Field("Progress", Progress);
    f.Field("Desc", Desc);
    f.Field("Label", Label);
    f.Field("colors", colors);
}

void G3Category::Init(int id, int lv, int num, int maxnum, const std::string& desc) {
    m_id = id;
    // Stored before SetLabel, which prints it as the second number.
    m_fullNum = maxnum;
    SetImgStar(lv);
    SetLabel(num);
    SetDesc(desc);
    // A category of no levels shows an empty bar.
    SetProgress(maxnum > 0 ? static_cast<float>(num) / static_cast<float>(maxnum) : 0.f);
}

void G3Category::OnClick() {
    AudioManager::Effect("sound_eff_button");
    if (!m_isActivity) {
        ToastManager::Show("TXT_NO_50055", true);
        return;
    }
    // Without a menu instance or handler, the press only plays its sound.
    if (G3MapData* data = G3MapData::GetInstance(); data && data->DoClickLvHandler) data->DoClickLvHandler(this);
}

void G3Category::SetIsUnLock(bool isUnlock) {
    m_isActivity = isUnlock;
    const size_t shade = isUnlock ? 0 : 1;
    // With too few colours bound the card keeps its colour, yet the lock state still applies to
    // presses.
    if (Img_bg && shade < colors.size()) Img_bg->color = colors[shade];
}

void G3Category::SetImgStar(int star) {
    // A count outside 0 to 5 leaves the stars as they were; 0 hides them all.
    if (star < 0 || star > MAX_STARS || !Img_Star) return;
    for (int i = 1; i <= MAX_STARS; ++i) {
        engine::GameObject* picture = Img_Star->Find("img_star_" + std::to_string(i));
        if (!picture) continue;
        picture->SetActive(i <= star);
        // Centres the row round x 0. For three stars the offset is 2 * 17, as half of 35 is cut to
        // 17, so they stand at -34, 1 and 36.
        if (i <= star)
            picture->transform()->anchoredPosition = {static_cast<float>((i - 1) * STAR_WIDTH - (star - 1) * (STAR_WIDTH / 2)), 0};
    }
}

void G3Category::SetProgress(float perc) {
    if (Progress) Progress->SetFillAmount(perc);
}

void G3Category::SetDesc(const std::string& lang) {
    if (!Desc) return;
    if (auto* label = Desc->GetComponent<LanguageComponent>()) label->SetText(lang);
}

void G3Category::SetLabel(int num) {
    // A total changed through SetMaxNum shows up only at the next call.
    if (Label) Label->text = engine::Format("{0}/{1}", num, m_fullNum);
}
