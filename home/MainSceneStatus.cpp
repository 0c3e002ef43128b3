// The status half of the home scene's root: gem counter and flying gems, level and its bar, the
// props panel, the splash cover and the subscription-awards dialog.
#include <algorithm>
#include <memory>

#include "engine/core/time.h"
#include "engine/data/templates.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "foundation/ads/FreeGemVideoButton.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/config/Configs.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/language/LanguageComponent.h"
#include "foundation/profile/GM.h"
#include "foundation/widgets/OverlayNumber.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "home/MainScene.h"
#include "home/SubscriptionDialog.h"

namespace {

engine::Tween Linear(engine::Tween tween) { return tween.SetEase(engine::Ease::Linear); }

// The props tip of game 1 for the prop being chosen; nullptr for another prop.
const char* Game1PropTip(int propId) {
    switch (propId) {
        case 1:
            return "TXT_NO_50039";
        case 2:
            return "TXT_NO_50040";
        case 3:
            return "TXT_NO_50041";
        default:
            return nullptr;
    }
}

}  // namespace

// Call once the scene's references are bound, as each step skips a control that is missing.
// Running it again is harmless to the gem pulse, because PlayGENTipAni stops the old loop before
// starting another.
void MainScene::InitUI() {
    if (m_videoButton) m_videoButton->ShowReadyCaption();
    LoadDiamondUI();
    LoadExpUI();
    PlayGENTipAni();
    if (m_videoButton) m_videoButton->PlayAdsTipAni();
    if (GM::GetInstance().isSavedGame()) HideOther();
}

void MainScene::LoadDiamondUI() {
    if (txt_diamond) txt_diamond->SetStartNumber(GM::GetInstance().Diamond());
}

void MainScene::LoadExpUI() {
    // The bar measures progress within the current level, whose row is looked up by the level
    // number as text. Without such a row the level number is still updated, but the bar keeps its
    // last fill.
    const GM& gm = GM::GetInstance();
    if (txt_lv) txt_lv->text = std::to_string(gm.Lv());
    const TPlayer* level = Configs::TPlayers.Find(std::to_string(gm.Lv()));
    if (!level || !img_exp) return;
    // A level that needs no experience is complete.
    const float fill = level->Exp > 0 ? static_cast<float>(gm.Exp()) / static_cast<float>(level->Exp) : 1.f;
    // With 30 of 120 points the bar stands at 0.25; 150 of 120 would give 1.25 and is held at 1.
    // Both numbers are cast first, since whole-number division would give 0 until the level is
    // full.
    img_exp->SetFillAmount(std::min(fill, 1.f));
}

// The level-up flag is not needed: level and experience are both read afresh from the profile.
void MainScene::OnAddExp(bool) { LoadExpUI(); }

void MainScene::PlayGENTipAni() {
    if (!icon_gem) return;
    engine::GameObject* gem = icon_gem.get();
    // Stops a pulse that is still running, which is found through the target set below; otherwise
    // two endless loops would fight over the same scale.
    engine::Tweens::Kill(gem);
    engine::Sequence pulse;
    // One second up to 1.1 and one second back to 1, repeated without end.
    pulse.Append(Linear(engine::Tweens::Scale(gem, 1.1f, 1)))
        .Append(Linear(engine::Tweens::Scale(gem, 1.f, 1)))
        .SetLoops(-1)
        .SetTarget(gem);
    pulse.Play();
}

// The amount is ignored and the counter reads the profile's total, so the profile must be updated
// before this is called. With the animation the counter waits for the last gem, while the coin
// sound plays at once.
void MainScene::OnGetDiamond(int, bool isPlayAni) {
    // The counter ends on the profile's total when it rolls, so a spend during the flight stays shown.
    auto rollToTotal = [counter = txt_diamond] {
        if (counter) counter->setNum(GM::GetInstance().Diamond());
    };
    if (isPlayAni) PlayGEMAni(rollToTotal);
    else rollToTotal();
    AudioManager::Effect("sound_eff_coin");
}

void MainScene::OnConsumeGEM(int) {
    if (txt_diamond) txt_diamond->setNum(GM::GetInstance().Diamond());
    AudioManager::Effect("sound_eff_coin");
}

void MainScene::PlayGEMAni(std::function<void()> callback) {
    // The count is held through a shared pointer because the closures are copied into every
    // flight, and all copies must count down the same number. Only the arrival that brings it to 0
    // runs the callback.
    auto remaining = std::make_shared<int>(kGemFlights);
    auto arrived = [remaining, callback = std::move(callback)] {
        if (--*remaining == 0 && callback) callback();
    };
    auto launch = [this, arrived] {
        // The panel and the icon are tested at each launch rather than once at the start, because
        // the launches are spread over time.
        engine::GameObject* gem =
            panel_maxTop && icon_gem ? engine::Templates::Instantiate(m_prefab_gem, panel_maxTop.get()) : nullptr;
        // A gem that could not be made counts as arrived; otherwise the count would never reach 0
        // and the counter would not roll.
        if (!gem) return arrived();
        gem->transform()->SetLocalPosition({static_cast<float>(engine::Random::Range(-80, 80)),
                                            static_cast<float>(engine::Random::Range(0, 80)), 0});
        gem->transform()->localScale = {0.8f, 0.8f, 0.8f};
        // The icon's position is read at launch and stays the goal for the whole flight. InBack
        // draws the gem back a little before it speeds towards the icon.
        engine::Tweens::Move(gem, icon_gem->transform()->position(), 0.8f)
            .SetEase(engine::Ease::InBack)
            .OnComplete([gem, arrived] {
                engine::Destroy(gem);
                arrived();
            })
            .Play();
    };
    engine::Sequence spawn;
    // Launches are 0.01 s apart, so the tenth starts after about 0.09 s and lands at about 0.89 s,
    // which is when the callback runs.
    for (int i = 0; i < kGemFlights; ++i) spawn.AppendCallback(launch).AppendInterval(0.01f);
    spawn.SetTarget(this);
    spawn.Play();
}

void MainScene::OnDoUseProps(bool isDel, const std::vector<engine::GameObject*>& objs) {
    if (!panel_handle) return;
    // With isDel set the panel is only hidden: the objects are not moved back here, so their owner
    // has to take them out again.
    panel_handle->SetActive(!isDel);
    if (isDel) return;
    for (engine::GameObject* obj : objs)
        if (obj) obj->SetParent(panel_handle.get(), true);
    engine::GameObject* tips = panel_handle->Find("txt_tips");
    if (!tips) return;
    if (auto* text = tips->GetComponent<engine::Text>()) {
        // The old blink may have been stopped halfway through a fade, so the alpha is put back to
        // 1 before the new loop starts.
        engine::Tweens::Kill(text);
        text->color.a = 1;
        engine::Sequence blink;
        blink.Append(engine::Tweens::Fade(text, 0.5f, 1)).Append(engine::Tweens::Fade(text, 1, 1)).SetLoops(-1).SetTarget(text);
        blink.Play();
    }
    Game1DataLoader* game1 = Game1DataLoader::GetInstance();
    if (GM::GetInstance().GameId() != 1 || !game1) return;
    // A prop without a tip gives nullptr, and the label then keeps the text it has.
    if (const char* key = Game1PropTip(game1->CurPropId()))
        if (auto* label = tips->GetComponent<LanguageComponent>()) label->SetText(key);
}

void MainScene::RunSplash() {
    // Leaves before the music is muted, because only the end of the fade turns it on again.
    if (!m_splash) return;
    AudioManager* audio = AudioManager::g_intance();
    if (audio) audio->MuteBgMusic(true);
    engine::Image* cover = m_splash.get();
    cover->gameObject()->SetActive(true);
    cover->color.a = 1;
    engine::Tweens::Fade(cover, 0, 0.5f)
        .OnComplete([cover] {
            // The audio manager is looked up again, since half a second has passed and the earlier
            // pointer may no longer hold.
            if (AudioManager* music = AudioManager::g_intance()) music->MuteBgMusic(false);
            cover->gameObject()->SetActive(false);
        })
        .Play();
}

void MainScene::ShowSubscriptionAwards(int day, int value) {
    engine::GameObject* dialog = DialogManager::ShowTemplate("Prefabs/subscriptionAwards", false);
    // Load is skipped when the dialog could not be made or lacks the component; the button sound
    // plays either way.
    if (auto* awards = dialog ? dialog->GetComponent<SubscriptionDialog>() : nullptr) awards->Load(day, value);
    AudioManager::Effect("sound_eff_button");
}
