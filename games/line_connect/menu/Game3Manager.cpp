/*
 * Builds one card per category at start and keeps a single level entry that is pointed at
 * whichever category is current. Card and entry clicks come in through two handlers placed on the
 * shared menu data; a card click and the DoRefreshCheckPoint event both end in UpdateCheckPoint,
 * which reloads the scores, sets up the entry and then refreshes the cards. The menu data has to
 * exist before Start runs, since the cards, the entry and both handlers depend on it.
 */
#include "games/line_connect/menu/Game3Manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/templates.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GlobalEventHandle.h"

REGISTER_COMPONENT(Game3Manager);
REGISTER_METHOD(Game3Manager, OnClickReturn);

namespace {

// Room above and below the cards and the entry inside their scroll views.
constexpr int kCardsMargin = 240;
constexpr int kEntriesMargin = 280;

void SetHeight(const engine::Ref<engine::GameObject>& box, int height) {
    if (box) box->transform()->SetSizeWithCurrentAnchors(false, static_cast<float>(height));
}

}  // namespace

void Game3Manager::Bind(engine::Fields& f) {
    f.Field("ScrollView", ScrollView);
    f.Field("ScrollViewLv", ScrollViewLv);
    f.Field("gamebox", gamebox);
    f.Field("gamebox_LV", gamebox_LV);
}

void Game3Manager::Start() {
    if (ScrollViewLv) ScrollViewLv->SetActive(false);
    m_model = G3MapData::GetInstance();
    if (!m_model) {
        engine::Debug::LogError("game 3 menu has no menu data; it must come first on the page");
        return;
    }
    InitUI();
    InitEvent();
}

void Game3Manager::Update() {
    Utils::BackListener(gameObject(), [this] { OnClickReturn(); });
}

void Game3Manager::OnDestroy() {
    // m_subscribed is set at the end of InitEvent, so a Start that stopped for lack of menu data
    // has nothing to detach here.
    if (!m_subscribed) return;
    GlobalEventHandle::DoRefreshCheckPoint -= {this, &Game3Manager::UpdateCheckPoint};
    if (m_model) {
        m_model->DoClickLvHandler = nullptr;
        m_model->DoClickCheckPointHandler = nullptr;
    }
}

void Game3Manager::InitUI() {
    InitLv();
    // A player goes on where they stopped: the furthest category they have reached.
    UpdateCheckPoint(m_model->FurthestUnlocked());
}

void Game3Manager::InitEvent() {
    engine::Ref<Game3Manager> self = this;
    // Both handlers hold a Ref to the page and test it on each call, as they are stored on the
    // menu data and not on the page itself.
    m_model->DoClickLvHandler = [self](G3Category* btn) {
        if (self) self->DoClickLv(btn);
    };
    m_model->DoClickCheckPointHandler = [self](G3LevelItem* btn) {
        if (self) self->DoClickCheckPoint(btn);
    };
    GlobalEventHandle::DoRefreshCheckPoint += {this, &Game3Manager::UpdateCheckPoint};
    m_subscribed = true;
}

void Game3Manager::InitLv() {
    const auto& categories = m_model->modelConfig();
    if (categories.empty()) return;
    SetHeight(gamebox_LV, m_model->GetLvBoxHeight() + kCardsMargin);
    for (const auto& [key, category] : categories) {
        engine::GameObject* object = engine::Templates::Instantiate(CATEGORY_TEMPLATE, gamebox_LV.get());
        G3Category* card = object ? object->GetComponent<G3Category>() : nullptr;
        // A failed template ends the loop and skips the UpdateLv below, but InitUI goes on to
        // UpdateCheckPoint, which refreshes the cards made so far.
        if (!card) return;
        card->Init(category.ID, category.Star, 0, category.Count, category.Lang);
        m_lvs.push_back(card);
    }
    UpdateLv();
}

void Game3Manager::UpdateLv() {
    for (auto& card : m_lvs) {
        if (!card) continue;
        const int record = m_model->Score(card->Id());
        card->SetIsUnLock(record != G3MapData::LOCKED);
        card->SetLabel(0);
        card->SetProgress(0);
        const std::vector<std::string> keys = m_model->GetcheckPointByLv(card->Id());
        for (size_t n = 0; n < keys.size(); ++n) {
            // The record is a level id and the keys are text, so they are compared as strings.
            // With 4 keys and a record equal to the third, the label is 3 and the progress 0.75; a
            // record that matches no key leaves both at 0.
            if (keys[n] != std::to_string(record)) continue;
            card->SetLabel(static_cast<int>(n + 1));
            card->SetProgress(static_cast<float>(n + 1) / static_cast<float>(keys.size()));
        }
    }
}

void Game3Manager::UpdateCheckPoint(int lv) {
    if (!m_model) return;
    // Scores are reloaded before the next level and the lock state are read, so a win stored since
    // the last call counts.
    m_model->LoadScore();
    for (auto& entry : m_checkPoints)
        if (entry) entry->gameObject()->SetActive(false);
    const std::string key = m_model->NextLevelKey(lv);
    if (!key.empty()) {
        SetHeight(gamebox, m_model->GetGameBoxHeightEx(lv) + kEntriesMargin);
        // The entry is made on first need and reused afterwards. If the template fails, the list
        // stays empty and the next call tries again.
        if (m_checkPoints.empty()) {
            engine::GameObject* object = engine::Templates::Instantiate(ENTRY_TEMPLATE, gamebox.get());
            if (G3LevelItem* entry = object ? object->GetComponent<G3LevelItem>() : nullptr) m_checkPoints.push_back(entry);
        }
        if (!m_checkPoints.empty() && m_checkPoints[0]) {
            G3LevelItem* entry = m_checkPoints[0].get();
            entry->Init(1, 0, key);
            entry->SetCheckpointStatus(m_model->Score(lv) != G3MapData::LOCKED);
            entry->gameObject()->SetActive(true);
        }
    }
    UpdateLv();
}

void Game3Manager::DoClickLv(G3Category* btn) {
    if (btn) UpdateCheckPoint(btn->Id());
}

void Game3Manager::DoClickCheckPoint(G3LevelItem* btn) {
    // The menu is hidden only after the level has really started; on failure the player stays on
    // this page.
    if (!btn || !m_model->StartNewGame(btn->Key())) return;
    gameObject()->SetActive(false);
}

void Game3Manager::OnClickReturn() { GlobalEventHandle::EmitClickPageButtonHandle("main", 0); }
