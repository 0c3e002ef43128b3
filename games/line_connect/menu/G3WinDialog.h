// The win dialog of game 3: the first-win award, tips on its buttons, and the way on: the next
// level (Next, or Again with 5 gems more) or home. Leaving by Next or Again after a level whose id
// is a multiple of 3 is game 3's token moment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

class G3WinDialog : public engine::Component {
public:
    COMPONENT_TYPE(G3WinDialog)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    static constexpr int AGAIN_GEMS = 5;
    static constexpr int TOKEN_EVERY = 3;
    static constexpr float TIPS_SECONDS = 4;

    // The token wallet's credit call, installed by the accounts layer (it finds its `VIP` and calls
    // SetTokenDef). Empty until then, so nothing is credited.
    static inline std::function<void()> SetTokenDefHook;
    // Game 3's token moment; a missing wallet or a failing call is ignored.
    static void CallSetTokenDef();

    void Load(int score, int next, int lv, int award, int exp);
    void IsShowAward(bool isShowAward);
    void OnClickNext();
    void OnClickAgain();
    void OnClickHome();
    void PlayTips();

    int Level() const { return m_level; }
    int Next() const { return m_next; }
    int Lv() const { return m_lv; }
    int Award() const { return m_award; }
    int Exp() const { return m_exp; }
    bool ShowsAward() const { return isShowAward; }

    int gameID = 3;
    engine::Ref<engine::Image> m_img_circle;
    engine::Ref<engine::Text> m_txt_tips;
    std::vector<engine::Ref<engine::GameObject>> m_tips_component;
    std::vector<std::string> m_tips_content;
    engine::Ref<engine::Text> m_txt_coin;
    // "Level N" on the dialog.
    engine::Ref<engine::Text> m_txt_level;
    // The template starts the tips when the dialog opens.
    bool m_playTips = false;

private:
    // Home with the dialog closed, when the way on is lost.
    void LeaveHome();
    void ShowTip(int anchor, int tip);
    void Close();

    int m_level = 1;
    int m_next = 0;
    int m_lv = 0;
    int m_award = 0;
    int m_exp = 0;
    bool isShowAward = false;
    bool m_left = false;  // a button has already led on
};
