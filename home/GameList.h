// The home page "main": the list panel with the three game cards and their records, and the content
// area in which a game's screen is loaded once from its template and kept. It starts, restarts and
// resumes the games, shows the return and video buttons over a running game, passes the return
// request (button and back key) to the running game, and on the first run moves a finger across
// the cards until the player drags them.
//
// Launch half in GameList.cpp, records, demos and guide in GameListRecords.cpp.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "foundation/events/GameHost.h"

class FreeGemVideoButton;
class G1Block;
class G2Block;

class GameList : public engine::Component, public GameHost {
public:
    COMPONENT_TYPE(GameList)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Launch.
    void Init();
    void LoadGame(int id, int value, bool isPageIn);
    void OnClickStartGame(int id);
    void OnClickReturn();
    void HideTopBtn() override;
    void ShowTopBtn();
    // A card's own button: game 1 opens its tutorial until it was skipped once, game 3 its menu.
    void OnClickGameCard(int id);

    // Records, demos and the first-run guide.
    void RefreshRecord(int id);
    void RefreshMaxScore(const std::vector<std::string>& array);
    void PlayRecordAni();
    void PlayGuideAni();
    void StopGuideAni();

    // The screen of a game loaded in this scene; nullptr when none is.
    engine::GameObject* GameScreen(int id) const;
    int RecordNumber() const { return m_record_number; }

    // Template fields.
    engine::Ref<engine::GameObject> gamelist;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> m_video;
    engine::Ref<engine::GameObject> m_videoTimer;
    engine::Ref<engine::GameObject> m_btn_return;
    engine::Ref<G1Block> m_maxNumber01;
    engine::Ref<G2Block> m_maxNumber02;
    engine::Ref<G2Block> m_maxNumber03;
    engine::Ref<engine::Text> m_txt_maxScore01;
    engine::Ref<engine::Text> m_txt_maxScore02;
    engine::Ref<engine::Text> m_txt_maxScore03;
    engine::Ref<engine::GameObject> m_node001;
    engine::Ref<engine::Image> m_node002;
    engine::Ref<engine::Image> m_arrow;
    engine::Ref<engine::GameObject> m_img_finger;

    static constexpr int kDefaultRecordNumber = 64;

private:
    // What became of a game the list was asked to show.
    enum class Launch { Shown, Failed, LevelMenu };

    void InitEvent();
    void DestroyEvent();
    // Shows the cached screen of `id` again and restarts its game; fails when its model is missing.
    Launch RestartCachedGame(int id, int value);
    // Makes the screen of `id` from its template; fails when there is none or it does not load.
    Launch CreateGameScreen(int id, int value);
    // Starts game 3 at level `value`; without a level, a board already built is shown as it is and
    // otherwise the player picks one in the level menu.
    Launch StartGame3(int value);
    // A game that could not be shown: the list comes back and the home screen goes to "main".
    void ReturnToList();
    void PlayGameIn();
    void StartFirstRunGuide();
    FreeGemVideoButton* VideoButton() const;
    void PlayWobble();
    void PlayMergeDemo();

    std::map<int, engine::Ref<engine::GameObject>> m_gameDict;
    // Games whose screen failed to load in this scene: never resumed again from Init.
    std::set<int> m_unavailable;
    int m_record_number = kDefaultRecordNumber;
    engine::Vector3 m_savePage2Block{0, 0, 0};
    bool m_started = false;
    bool m_subscribed = false;
};
