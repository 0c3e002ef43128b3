// The pause dialog of the three games: the run's score and home, restart and continue buttons whose
// actions the game supplies.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "foundation/ads/AdType.h"

class LanguageComponent;

class Pause : public engine::Component {
public:
    COMPONENT_TYPE(Pause)
    void Bind(engine::Fields& f) override;

    void SetScore(int score);
    void SetTitle(const std::string& id);
    void OnClickHome();
    void OnClickRefresh();
    void OnClickContinue();

    engine::Ref<engine::Text> m_lb_title;
    engine::Ref<engine::Text> m_lb_score;
    engine::Ref<engine::Text> m_lb_score_value;
    engine::Ref<engine::Button> m_btn_home;
    engine::Ref<engine::Button> m_btn_refresh;
    engine::Ref<engine::Button> m_btn_continue;

    std::function<void()> OnClickHomeHandle;
    std::function<void()> OnClickRefreshHandle;
    std::function<void()> OnClickContinueHandle;

private:
    // Closes this dialog, then runs the game's action (after an interstitial, by chance).
    void CloseAndRun(std::function<void()> action, bool withAd, AdType adType);
};
