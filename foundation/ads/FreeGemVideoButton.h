// The free-gem video button that several screens show (home status bar, game list, the pages, the
// game-3 level menu): its countdown label, the "Free" caption once a video is ready, the attention
// loop on its icon while one is ready, and the click that plays the video. It follows the ads
// broker's countdown event by itself from its first frame until it is destroyed.
//
//   { "type": "FreeGemVideoButton", "m_icon": "icon", "m_timer": "timer" }
//   or nest "Prefabs/video_button", which carries one.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "foundation/language/LanguageComponent.h"

class FreeGemVideoButton : public engine::Component {
public:
    COMPONENT_TYPE(FreeGemVideoButton)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    // The ads broker's countdown: the label shows the time, or the ready caption; the attention
    // loop runs while a video is ready.
    void OnRefreshAdsTimer(const std::string& timer, bool isWatch);
    // While a video is ready: the ready caption and the attention loop. Returns whether one is.
    bool ShowIfReady();
    // Only the caption, when a video is ready.
    bool ShowReadyCaption();
    void PlayAdsTipAni();
    void StopAdsTipsAni();
    // The free-gem video; the broker pays it and raises the gem event.
    void OnClickAds();

    bool IsTipPlaying() const;

    static constexpr const char* kReadyCaption = "TXT_NO_50037";

    // The object the attention loop turns and scales; the button's own object when unset.
    engine::Ref<engine::GameObject> m_icon;
    engine::Ref<LanguageComponent> m_timer;
    // When set, the countdown is followed only while this object is shown.
    engine::Ref<engine::GameObject> m_followWhile;

private:
    engine::GameObject* Animated() const;
    bool subscribed_ = false;
};
