// The game-over continue dialog of games 1 and 2 ("Prefabs/finish"): the largest number of the run, a
// bar that empties in 10 s and, when no rewarded video is ready, a continue for 100 gems. Every other
// way out, and the end of the bar, leads to the game's result dialog, which holds the video offer.
#pragma once

#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "games/number_merge/dialogs/DialogSteps.h"

class G1Block;
class G2Block;

class Finish : public OneShotDialog {
  public:
    COMPONENT_TYPE(Finish)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    static constexpr float kBarSeconds = 10;

    void Load(int gameId, int number);
    void OnClickCoin();
    void OnClickAds();
    void OnClickAgain();
    void ShowFinish();

    int GameID() const { return m_gameID; }
    int Number() const { return m_number; }
    // 1: a rewarded video is ready; 2: none is.
    int Type() const { return m_type; }

    engine::Ref<G1Block> m_g00101;
    engine::Ref<G2Block> m_g00201;
    engine::Ref<engine::Image> m_progress;
    engine::Ref<engine::GameObject> m_btn_continue;
    engine::Ref<engine::GameObject> m_btn_coins;
    engine::Ref<engine::GameObject> m_btn_no;

  private:
    // The bar and the coin pulse end with the dialog, however it goes.
    void StopTweens();
    void Leave();

    int m_gameID = 1;
    int m_number = 1;
    int m_type = 1;
};
