// Pages room: the home pages for achievements (Achive, AchiveItem), daily tasks (tasskk,
// tassskItem), skins (Skin, SkinUnLock), the shop (Shop), settings and language (Setting,
// SettingLanguage, settingsPanel), and what they share (HomePage, RowEntrance, ProgressRow).
//
// What the achievement, task, skin and shop pages share: their return button and the back key lead
// to page "main", and each time the page is shown its free-gem video button shows "Free" and its
// attention loop while a video is ready.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "foundation/ads/FreeGemVideoButton.h"

class HomePage : public engine::Component {
public:
    void Bind(engine::Fields& f) override;
    void Update() override;

    void OnClickReturn() { ReturnToMain(); }
    // Raises the page-button event ("main", 0), which shows page "main".
    static void ReturnToMain();

    engine::Ref<FreeGemVideoButton> m_video;

protected:
    // The "Free" caption and the attention loop while a video is ready; run as the page is shown.
    void ShowVideoIfReady();
};
