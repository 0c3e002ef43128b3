// Home room: the home scene's root (MainScene), the game list that hosts the games (GameList), the
// sign-in page, the reward and confirmation dialogs.
//
// The root of the home scene. Its navigation half (MainScene.cpp) keeps the pages, made once from
// their templates under the page container and shown one at a time, slides the side and bottom
// controls away while any page but "main" (or a game) is shown, starts games for the home buttons and
// the page-button event, opens the settings dialog and the outside links, clears the saved data on
// request, and stores the play-time counters when the app is paused or closed. Its status half
// (MainSceneStatus.cpp) draws the gem counter with its flying gems, the level and its bar, the props
// panel the number games borrow, and the splash cover that fades out when the scene opens.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class FreeGemVideoButton;
class GameList;
class OverlayNumber;
class PageView;

class MainScene : public engine::Component {
public:
    COMPONENT_TYPE(MainScene)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Navigation.
    void onClickBottom(const std::string& type);
    void OnClickStartGame(int id);
    void OnClickPageButton(const std::string& name, int value);
    void OnDoClickBottomButton();
    void OnClickSetting();
    void OnClickFacebook();
    void OnClickMail();
    void Twitter();
    void OnClickExpButton(int value);
    void ClearLocalData();

    // Status bar.
    void InitUI();
    void ShowSubscriptionAwards(int day, int value);
    void OnGetDiamond(int num, bool isPlayAni);
    void OnConsumeGEM(int num);
    void OnDoUseProps(bool isDel, const std::vector<engine::GameObject*>& objs);
    void OnAddExp(bool isLevelUp);

    const std::string& CurBtnType() const { return curBtnType; }
    // The page object of a key, or nullptr when it was never made (or has gone).
    engine::GameObject* Page(const std::string& key) const;
    // Rest position of a control by its name ("buttons", "video", ...).
    engine::Vector2 RestPosition(const std::string& name) const;

    // The five controls that slide off the screen and their offsets from rest.
    struct SlidingControl {
        const char* name;
        engine::Vector2 offset;
    };
    static const std::vector<SlidingControl>& SlidingControls();
    static constexpr int kGemFlights = 10;

    // Scene fields: navigation.
    engine::Ref<engine::GameObject> panel_cotent;
    engine::Ref<engine::GameObject> gamelist;
    engine::Ref<engine::GameObject> content;
    engine::Ref<PageView> gameview;
    engine::Ref<GameList> gameContral;
    engine::Ref<engine::GameObject> m_img_buttons;
    engine::Ref<engine::GameObject> m_btn_shop;
    engine::Ref<engine::GameObject> m_btn_start;
    engine::Ref<engine::GameObject> m_btn_skin;
    engine::Ref<engine::GameObject> m_btn_task;
    engine::Ref<engine::GameObject> m_btn_activity;
    engine::Ref<engine::GameObject> m_btn_achiev;
    engine::Ref<engine::GameObject> m_btn_video;
    engine::Ref<engine::GameObject> m_txt_videoTimer;
    // Scene fields: status bar.
    engine::Ref<engine::Text> txt_lv;
    engine::Ref<engine::Image> img_exp;
    engine::Ref<engine::GameObject> icon_gem;
    engine::Ref<OverlayNumber> txt_diamond;
    engine::Ref<FreeGemVideoButton> m_videoButton;
    engine::Ref<engine::GameObject> panel_handle;
    engine::Ref<engine::GameObject> panel_maxTop;
    engine::Ref<engine::Image> m_splash;
    // The account's profile bar, which slides away with the controls.
    engine::Ref<engine::GameObject> m_profile;
    std::string m_prefab_gem = "Prefabs/effect/eff_gem";

private:
    // Navigation.
    void LoadData();
    void InitEvent();
    void DestroyEvent();
    // The page object of `key`, made from its template when it has none; nullptr when it cannot be.
    engine::GameObject* ShowPage(const std::string& key);
    void StartGame(int id, int value);
    void DoPageOutAni();
    void DoPageInAni();
    engine::GameObject* Control(const std::string& name) const;
    // Asks first; a yes wipes the store and starts the app again from its first scene.
    void ConfirmClearData();

    // Status bar.
    void LoadDiamondUI();
    void LoadExpUI();
    void PlayGENTipAni();
    void PlayGEMAni(std::function<void()> callback);
    void HideOther();
    void RunSplash();

    std::map<std::string, engine::Ref<engine::GameObject>> nodes;
    std::string curBtnType = "main";
    std::map<std::string, engine::Vector2> m_nodesPositions;
    bool m_subscribed = false;
};
