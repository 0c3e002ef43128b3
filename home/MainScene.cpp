/*
 * Switches between the home pages, slides the surrounding controls away and back, and starts games
 * in the content area. Button presses and page events end in onClickBottom or StartGame. For a
 * page, ShowPage fetches or makes it, the others are deactivated and the controls follow; for a
 * game, GameList does the loading. curBtnType holds the current page's key and nodes the page kept
 * for each key. Start saves the controls' rest positions before it subscribes to events, because
 * every slide is computed from them.
 */
#include "home/MainScene.h"

#include <cmath>
#include <iterator>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/device/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/ads/AdsUtil.h"
#include "foundation/ads/FreeGemVideoButton.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/clock/GlobalTimer.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/language/Language.h"
#include "foundation/links/OutsideLinks.h"
#include "foundation/profile/GM.h"
#include "foundation/widgets/OverlayNumber.h"
#include "foundation/widgets/PageView.h"
#include "games/line_connect/menu/G3MapData.h"
#include "home/ConfirmDialog.h"
#include "home/GameList.h"

REGISTER_COMPONENT(MainScene);
REGISTER_METHOD_ARG(MainScene, onClickBottom, std::string);
REGISTER_METHOD(MainScene, OnClickSetting);
REGISTER_METHOD(MainScene, OnClickFacebook);
REGISTER_METHOD(MainScene, OnClickMail);
REGISTER_METHOD(MainScene, Twitter);
REGISTER_METHOD_ARG(MainScene, OnClickExpButton, int);
REGISTER_METHOD(MainScene, ClearLocalData);

namespace {

// Page keys in the order they are entered, with the template each page is made from.
struct PageEntry {
    const char* key;
    const char* templateName;
};
// Key and template name differ only for "main", which is made from "gamelist".
constexpr PageEntry kPages[] = {
    {"shop", "shop"},     {"main", "gamelist"},   {"achive", "achive"}, {"task", "task"}, {"skin", "skin"},
    {"activity", "activity"}, {"setting", "setting"}, {"G00103", "G00103"}, {"G003", "G003"},
};
// The swipe view's cards by page: game 2, game 1, game 3; 0 is no game.
constexpr int kCardGames[] = {2, 1, 3, 0};
// Units per second for controls sliding back: 300 units take 0.3 s.
constexpr float kPageInSpeed = 1000;
constexpr const char* kClearDataQuestion = "TXT_NO_80511";

const char* TemplateName(const std::string& key) {
    for (const PageEntry& page : kPages)
        if (key == page.key) return page.templateName;
    return nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

const std::vector<MainScene::SlidingControl>& MainScene::SlidingControls() {
    // Offsets from the rest position while a page other than "main" or a game is shown. Each moves
    // along one axis only, which DoPageInAni relies on when it measures the distance.
    static const std::vector<SlidingControl> controls = {
        {"buttons", {-500, 0}}, {"video", {300, 0}}, {"videoTime", {300, 0}}, {"skin", {0, -300}}, {"shop", {0, -300}},
        {"profile", {0, 300}},
    };
    return controls;
}

void MainScene::Bind(engine::Fields& f) {
    f.Field("panel_cotent", panel_cotent);
    f.Field("gamelist", gamelist);
    f.Field("content", content);
    f.Field("gameview", gameview);
    f.Field("gameContral", gameContral);
    f.Field("m_img_buttons", m_img_buttons);
    f.Field("m_btn_shop", m_btn_shop);
    f.Field("m_btn_start", m_btn_start);
    f.Field("m_btn_skin", m_btn_skin);
    f.Field("m_btn_task", m_btn_task);
    f.Field("m_btn_activity", m_btn_activity);
    f.Field("m_btn_achiev", m_btn_achiev);
    f.Field("m_btn_video", m_btn_video);
    f.Field("m_txt_videoTimer", m_txt_videoTimer);
    f.Field("txt_lv", txt_lv);
    f.Field("img_exp", img_exp);
    f.Field("icon_gem", icon_gem);
    f.Field("txt_diamond", txt_diamond);
    f.Field("m_videoButton", m_videoButton);
    f.Field("panel_handle", panel_handle);
    f.Field("panel_maxTop", panel_maxTop);
    f.Field("m_splash", m_splash);
    f.Field("m_profile", m_profile);
    f.Field("m_prefab_gem", m_prefab_gem);
}

void MainScene::Start() {
    LoadData();
    InitUI();
    InitEvent();
    RunSplash();
}

void MainScene::OnDestroy() { DestroyEvent(); }

void MainScene::LoadData() {
    // Every known key gets an empty entry; ShowPage fills it on first use. "main" is the
    // exception, taken from the scene below when it is there.
    for (const PageEntry& page : kPages) nodes[page.key] = nullptr;
    if (engine::GameObject* list = gameObject()->Find("panel_content/gamelist")) nodes["main"] = list;
    // Must run before the first slide, or a shifted position would be saved as the rest position.
    // Controls missing from the scene are left out.
    for (const char* name : {"buttons", "shop", "start", "skin", "task", "activity", "achiev", "video", "videoTime", "profile"})
        if (engine::GameObject* control = Control(name))
            m_nodesPositions[name] = control->transform()->anchoredPosition;
}

// Maps the short names used by the slide list and the saved positions to the bound objects;
// nullptr for an unknown name or an unbound object, which callers skip.
engine::GameObject* MainScene::Control(const std::string& name) const {
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> controls[] = {
        {"buttons", &m_img_buttons}, {"shop", &m_btn_shop},         {"start", &m_btn_start},
        {"skin", &m_btn_skin},       {"task", &m_btn_task},         {"activity", &m_btn_activity},
        {"achiev", &m_btn_achiev},   {"video", &m_btn_video},       {"videoTime", &m_txt_videoTimer},
        {"profile", &m_profile},
    };
    for (const auto& [controlName, ref] : controls)
        if (name == controlName) return ref->get();
    return nullptr;
}

// A name without a saved position gives {0, 0}.
engine::Vector2 MainScene::RestPosition(const std::string& name) const {
    auto it = m_nodesPositions.find(name);
    return it == m_nodesPositions.end() ? engine::Vector2{0, 0} : it->second;
}

void MainScene::InitEvent() {
    GlobalEventHandle::GetDiamondHandle += {this, &MainScene::OnGetDiamond};
    GlobalEventHandle::ConsumeDiamondHandle += {this, &MainScene::OnConsumeGEM};
    GlobalEventHandle::DoUseProps += {this, &MainScene::OnDoUseProps};
    GlobalEventHandle::AddExpHandle += {this, &MainScene::OnAddExp};
    GlobalEventHandle::DoClickBottom += {this, &MainScene::OnDoClickBottomButton};
    GlobalEventHandle::OnClickPageButtonHandle += {this, &MainScene::OnClickPageButton};
    m_subscribed = true;
    if (gameview) gameview->OnClickHandle = [this](int id) { OnClickStartGame(id); };
}

void MainScene::DestroyEvent() {
    // OnDestroy can come without a Start, and then no handler was added.
    if (!m_subscribed) return;
    GlobalEventHandle::GetDiamondHandle -= {this, &MainScene::OnGetDiamond};
    GlobalEventHandle::ConsumeDiamondHandle -= {this, &MainScene::OnConsumeGEM};
    GlobalEventHandle::DoUseProps -= {this, &MainScene::OnDoUseProps};
    GlobalEventHandle::AddExpHandle -= {this, &MainScene::OnAddExp};
    GlobalEventHandle::DoClickBottom -= {this, &MainScene::OnDoClickBottomButton};
    GlobalEventHandle::OnClickPageButtonHandle -= {this, &MainScene::OnClickPageButton};
    m_subscribed = false;
}

// A page that is already being destroyed counts as absent, so ShowPage makes a new one instead of
// handing out a dying object.
engine::GameObject* MainScene::Page(const std::string& key) const {
    auto it = nodes.find(key);
    if (it == nodes.end() || !it->second || it->second->IsDestroying()) return nullptr;
    return it->second.get();
}

// Only fetches or makes the page; activating it and hiding the others is left to onClickBottom. A
// page is made at its first request and kept in nodes. An unknown key or a failed template is
// logged and gives nullptr.
engine::GameObject* MainScene::ShowPage(const std::string& key) {
    const char* templateName = TemplateName(key);
    if (!templateName) {
        engine::Debug::LogError("no home page '" + key + "'");
        return nullptr;
    }
    if (engine::GameObject* page = Page(key)) return page;
    engine::TemplateResult made = engine::Templates::TryInstantiate(std::string("Prefabs/") + templateName,
                                                                    panel_cotent.get());
    if (!made.object) {
        engine::Debug::LogError("home page '" + key + "' not shown: " + made.error);
        return nullptr;
    }
    made.object->name = key;
    nodes[key] = made.object;
    return made.object;
}

void MainScene::onClickBottom(const std::string& type) {
    if (gameContral) gameContral->StopGuideAni();
    // "shop02" is a second name for the shop, mapped first so that both names share one page and
    // one current key.
    const std::string key = type == "shop02" ? "shop" : type;
    // Pressing the current page's button again does nothing, except on "main", where it sends the
    // game list home and brings the controls back.
    if (key == curBtnType) {
        if (key == "main") {
            GlobalEventHandle::EmitDoGoHome();
            DoPageInAni();
        }
        return;
    }
    // A page that cannot be made leaves the page shown and the controls where they are.
    if (engine::GameObject* page = ShowPage(key)) {
        curBtnType = key;
        // Compared by object, not by key, so the page to show is not switched off and on again.
        for (auto& [pageKey, node] : nodes)
            if (node && node.get() != page) node->SetActive(false);
        page->SetActive(true);
        if (key != "main") DoPageOutAni();
        else if (GM::GetInstance().GameId() == 0) DoPageInAni();
    }
    AudioManager::Effect("sound_eff_button");
}

void MainScene::DoPageOutAni() {
    for (const SlidingControl& slide : SlidingControls()) {
        engine::GameObject* control = Control(slide.name);
        if (!control) continue;
        // A slide back still running would otherwise pull the control in again after this move.
        engine::Tweens::Kill(control);
        // Computed from the rest position, not the current one, so repeated calls do not push the
        // control further: a shop button resting at y 40 goes to -260 each time. The duration of 0
        // makes it a jump.
        engine::Tweens::AnchorPos(control, RestPosition(slide.name) + slide.offset, 0).Play();
    }
}

void MainScene::DoPageInAni() {
    for (const SlidingControl& slide : SlidingControls()) {
        engine::GameObject* control = Control(slide.name);
        if (!control) continue;
        engine::Tweens::Kill(control);
        const engine::Vector2 rest = RestPosition(slide.name);
        const engine::Vector2 now = control->transform()->anchoredPosition;
        const float distance = slide.offset.x != 0 ? std::abs(rest.x - now.x) : std::abs(rest.y - now.y);
        // Time follows the distance left, so the speed is the same from any point: a full 500
        // units take 0.5 s, 120 units left from an interrupted slide take 0.12 s, and a control
        // already at rest takes none.
        engine::Tweens::AnchorPos(control, rest, distance / kPageInSpeed).Play();
    }
}

void MainScene::HideOther() {
    for (const SlidingControl& slide : SlidingControls())
        if (engine::GameObject* control = Control(slide.name))
            control->transform()->anchoredPosition = RestPosition(slide.name) + slide.offset;
}

// The value is the level for game 3; games 1 and 2 do not use it.
void MainScene::StartGame(int id, int value) {
    if (gameContral) gameContral->StopGuideAni();
    Show(gamelist, false);
    // The panels are switched before LoadGame, which reads whether content is active to decide on
    // the top buttons and whether the list is visible to decide on the demos.
    Show(content, true);
    if (gameContral) {
        gameContral->gameObject()->SetActive(true);
        gameContral->LoadGame(id, value, true);
    }
    // A game that could not be shown has brought the list and the controls back.
    if (content && content->activeSelf()) DoPageOutAni();
    AudioManager::Effect("sound_eff_button");
}

void MainScene::OnClickStartGame(int id) {
    if (gameContral) gameContral->StopGuideAni();
    // Without a swipe view the page is -1, which like any page outside the table gives game 0 and
    // starts nothing. Page 0 is game 2 and starts; pages 1 and 2 are games 1 and 3, which are
    // opened through page events instead.
    const int page = gameview ? gameview->PageIdx() : -1;
    const int game = page >= 0 && page < static_cast<int>(std::size(kCardGames)) ? kCardGames[page] : 0;
    if (game == 2) StartGame(game, id);
}

void MainScene::OnClickPageButton(const std::string& name, int value) {
    if (name == "Game01") {
        // A game runs inside the main page, so the key is set without going through onClickBottom.
        // The next request for "main" then counts as a repeat press and goes home.
        curBtnType = "main";
        StartGame(1, 1);
    } else if (name == "Game03") {
        // Only a level the player has reached; anything else leaves the home as it is.
        if (!G3MapData::IsUnlocked(value)) {
            engine::Debug::LogError("game 3 level " + std::to_string(value) + " not started: not reached");
            return;
        }
        curBtnType = "main";
        StartGame(3, value);
    } else {
        // Any other name is taken as a page key; ShowPage logs it when there is no such page.
        onClickBottom(name);
    }
}

void MainScene::OnDoClickBottomButton() { onClickBottom("main"); }

void MainScene::OnClickSetting() { DialogManager::ShowTemplate("Prefabs/setting", false); }

void MainScene::OnClickFacebook() { engine::Application::OpenURL(OutsideLinks::StorePage()); }

void MainScene::OnClickMail() { engine::Application::OpenURL(OutsideLinks::Community()); }

void MainScene::Twitter() { engine::Application::OpenURL(OutsideLinks::Social()); }

void MainScene::OnClickExpButton(int) { ConfirmClearData(); }

void MainScene::ClearLocalData() { ConfirmClearData(); }

// Nothing is erased unless the player confirms; if the dialog cannot be shown, the action is
// dropped with it.
void MainScene::ConfirmClearData() {
    // Captures nothing, so it does not depend on this scene object, which LoadScene is about to
    // replace.
    ConfirmDialog::Show(kClearDataQuestion, [] {
        engine::PlayerPrefs::DeleteAll();
        // Asked for before the scene loads, so that the deletion does not wait for a later save.
        engine::PlayerPrefs::RequestDurableSave();
        // Every manager reads the empty store again, from the first scene on.
        Language::Discard();
        engine::SceneManager::LoadScene(0);
    });
}

void MainScene::OnApplicationPause(bool paused) {
    if (paused) {
        // Times are recorded on pause as well as on quit, because a mobile system can end a paused
        // app without a quit call.
        GlobalTimer::GetInstance().TrackMiniTime();
        GlobalTimer::GetInstance().TrackTotalTime();
        AdsManager::GetInstance().SaveInsertTime();
        engine::Debug::Log("game pause ................");
    } else {
        AdsUtil::LoadRewardAds();
        AdsManager::GetInstance().PlayTransiformGroundAds();
        engine::Debug::Log("game continue .............");
    }
}

void MainScene::OnApplicationQuit() {
    GlobalTimer::GetInstance().TrackMiniTime();
    GlobalTimer::GetInstance().TrackTotalTime();
    // Removed on a regular quit only; a pause leaves the entry in place.
    engine::PlayerPrefs::DeleteKey("TRY");
    engine::Debug::Log("game quit .............");
}
