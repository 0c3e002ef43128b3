/*
 * Keeps the free-gem button in step with the ads broker. Countdown events write the remaining
 * time, and once a video is ready the caption and the icon's attention loop take over. The click
 * only asks the broker to play; cooldown and payment are handled there.
 */
#include "foundation/ads/FreeGemVideoButton.h"

#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/profile/Constant.h"
#include "foundation/events/GlobalEventHandle.h"

REGISTER_COMPONENT(FreeGemVideoButton);
REGISTER_METHOD(FreeGemVideoButton, OnClickAds);

void FreeGemVideoButton::Bind(engine::Fields& f) {
    f.Field("m_icon", m_icon);
    f.Field("m_timer", m_timer);
    f.Field("m_followWhile", m_followWhile);
}

void FreeGemVideoButton::Start() {
    GlobalEventHandle::AdsHandle += {this, &FreeGemVideoButton::OnRefreshAdsTimer};
    subscribed_ = true;
    // The broker stops emitting once a video is ready, so a button created after that moment has
    // to ask for the state itself.
    ShowIfReady();
}

void FreeGemVideoButton::OnDestroy() {
    // The subscription holds a plain pointer to this button, so it must go before the object does.
    if (subscribed_) GlobalEventHandle::AdsHandle -= {this, &FreeGemVideoButton::OnRefreshAdsTimer};
    subscribed_ = false;
}

void FreeGemVideoButton::OnRefreshAdsTimer(const std::string& timer, bool isWatch) {
    if (m_followWhile && !m_followWhile->activeInHierarchy()) return;
    if (m_timer) {
        // The time is written straight to the label, because it is finished text and not a
        // language key like the ready caption.
        if (auto* label = m_timer->GetComponent<engine::Text>()) label->text = timer;
    }
    ShowReadyCaption();
    if (isWatch) PlayAdsTipAni();
    else StopAdsTipsAni();
}

bool FreeGemVideoButton::ShowIfReady() {
    if (!ShowReadyCaption()) return false;
    PlayAdsTipAni();
    return true;
}

bool FreeGemVideoButton::ShowReadyCaption() {
    if (!AdsManager::GetInstance().IsWatch()) return false;
    if (m_timer) m_timer->SetText(kReadyCaption);
    return true;
}

engine::GameObject* FreeGemVideoButton::Animated() const { return m_icon ? m_icon.get() : gameObject(); }

void FreeGemVideoButton::PlayAdsTipAni() {
    // Stops the old loop first, so repeated calls neither stack loops nor start from a half-turned
    // icon.
    StopAdsTipsAni();
    engine::GameObject* icon = Animated();
    auto linear = [](engine::Tween t) { return t.SetEase(engine::Ease::Linear); };
    engine::Sequence loop;
    // Each round ends as it began: the scale returns to 1.0 and the turns cancel out, 20 - 20 + 10
    // - 10 + 0 = 0.
    loop.Append(linear(engine::Tweens::Scale(icon, 1.2f, 1)))
        .Append(linear(engine::Tweens::Scale(icon, 1.0f, 1)))
        .Append(linear(engine::Tweens::RotateBy(icon, 20, 0.2f)))
        .Append(linear(engine::Tweens::RotateBy(icon, -20, 0.2f)))
        .Append(linear(engine::Tweens::RotateBy(icon, 10, 0.1f)))
        .Append(linear(engine::Tweens::RotateBy(icon, -10, 0.1f)))
        .Append(linear(engine::Tweens::RotateBy(icon, 0, 0.1f)))
        .SetLoops(-1)
        .SetTarget(icon);
    loop.Play();
}

void FreeGemVideoButton::StopAdsTipsAni() {
    engine::GameObject* icon = Animated();
    engine::Tweens::Kill(icon);
    // Killing the loop can leave the icon at any angle or size, so both are put back to rest.
    icon->transform()->localEulerAngles = {0, 0, 0};
    icon->transform()->localScale = engine::Vector3::one();
}

bool FreeGemVideoButton::IsTipPlaying() const { return engine::Tweens::IsTweening(Animated()); }

void FreeGemVideoButton::OnClickAds() {
    AdsManager::GetInstance().Play(AdType::Stimulate, {}, {}, Constant::CONSATNT_VEDIO_AWARDS);
}
