// The result dialog of game 1 ("Prefabs/G00102"): score and best score, a continue for gems whose
// price doubles with each one paid in the run, a continue for a rewarded video, a new run, the way
// home and the app's store page.
#pragma once

#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "games/number_merge/dialogs/DialogSteps.h"

class G1UIManager : public OneShotDialog {
  public:
    COMPONENT_TYPE(G1UIManager)
    void Bind(engine::Fields& f) override;
    void Start() override;

    // "{0}" below 1000, digit groups from 1000 on.
    static std::string ScoreText(int score);
    // 100 times 2 to the power of the continues paid in this run, at most the largest gem count.
    static int ContinuePrice(int consumeCount);

    void Load(int score, int maxScore);
    void OnClickDiamond();
    void OnClickAds();
    void OnClickAgain();
    void OnClickHome();
    void OnClickShare();

    double NeedGEM() const { return m_needGEM; }

    engine::Ref<engine::Text> m_txt_score_value;
    engine::Ref<engine::Text> m_txt_record_value;
    engine::Ref<engine::Text> m_txt_needGEM;

  private:
    void EndRun();

    double m_needGEM = 0;
    int gameID = 1;
};
