// The result dialog of game 2 ("Prefabs/G00203"): score and best score, a continue for a rewarded
// video, a new run, the way home and the app's store page. It reaches the game-2 model through
// G2ResultHost.
#pragma once

#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "games/number_merge/dialogs/DialogSteps.h"

class G2UIManager : public OneShotDialog {
  public:
    COMPONENT_TYPE(G2UIManager)
    void Bind(engine::Fields& f) override;
    void Start() override;

    void Load(int score, int maxScore);
    void OnClickAds();
    void OnClickAgain();
    void OnClickHome();
    void OnClickRate();

    engine::Ref<engine::Text> m_txt_score_value;
    engine::Ref<engine::Text> m_txt_record_value;

  private:
    int gameID = 2;
};
