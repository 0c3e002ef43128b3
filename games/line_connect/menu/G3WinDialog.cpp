/*
 * Pays out a won level and leads on to the next level or back home. Load and IsShowAward must be
 * called before Start, which credits the award they describe. After that a button handler takes
 * over, and m_left lets only one departure happen however often the buttons are pressed. The
 * optional tips run as two endless tweens that last until OnDestroy.
 */
#include "games/line_connect/menu/G3WinDialog.h"

#include <memory>
#include <string>

#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/tween/tweens.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/config/Configs.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/language/LanguageComponent.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/model/G3BoardGenerator.h"

REGISTER_COMPONENT(G3WinDialog);
REGISTER_METHOD(G3WinDialog, OnClickNext);
REGISTER_METHOD(G3WinDialog, OnClickAgain);
REGISTER_METHOD(G3WinDialog, OnClickHome);

namespace {

const LevelModel* FindLevel(int id) { return Configs::TG00301.Find(std::to_string(id)); }

void SetKey(const engine::Ref<engine::Text>& label, const std::string& key) {
    if (!label) return;
    if (auto* language = label->GetComponent<LanguageComponent>()) language->SetText(key);
}

}  // namespace

void G3WinDialog::Bind(engine::Fields& f) {
    f.Field("gameID", gameID);
    f.Field("m_img_circle", m_img_circle);
    f.Field("m_txt_tips", m_txt_tips);
    f.Field("m_tips_component", m_tips_component);
    f.Field("m_tips_content", m_tips_content);
    f.Field("m_txt_coin", m_txt_coin);
    f.Field("m_txt_level", m_txt_level);
    f.Field("m_playTips", m_playTips);
}

void G3WinDialog::CallSetTokenDef() {
    if (SetTokenDefHook) engine::Guarded("game 3 token credit", SetTokenDefHook);
}

void G3WinDialog::Load(int score, int next, int lv, int award, int exp) {
    // Despite its name, score is the id of the won level; FindLevel looks it up below.
    m_level = score;
    m_next = next;
    m_lv = lv;
    m_award = award;
    m_exp = exp;
    if (m_txt_coin) m_txt_coin->text = "+ " + std::to_string(award);
    if (m_txt_level)
        if (const LevelModel* level = FindLevel(score))
            if (auto* language = m_txt_level->GetComponent<LanguageComponent>()) {
                // Shows the table's Level number, not the id. The suffix is stored before Set so
                // that the refresh can use it.
                language->m_suffix = " " + std::to_string(level->Level);
                language->Set();
            }
    if (score > 15) GM::GetInstance().SetFirstFinishGame();
}

void G3WinDialog::IsShowAward(bool show) {
    isShowAward = show;
    if (engine::GameObject* panel = gameObject()->Find("panel_award")) panel->SetActive(show);
}

void G3WinDialog::Start() {
    GM& gm = GM::GetInstance();
    // The won level is no longer a game to resume; OnClickNext stores gameID again when play goes
    // on.
    gm.SetSavedGameID(0);
    // The award is credited here and not in Load, so calling Load again before Start replaces the
    // amounts instead of paying twice.
    if (isShowAward) {
        gm.AddDiamond(m_award, true);
        gm.AddExp(m_exp);
    }
    AudioManager::Effect("sound_eff_popup");
    if (m_playTips) PlayTips();
}

void G3WinDialog::OnDestroy() {
    // Both sequences loop without end and have different targets, the circle and this dialog, so
    // each needs its own kill.
    if (m_img_circle) engine::Tweens::Kill(m_img_circle.get());
    engine::Tweens::Kill(this);
}

void G3WinDialog::Close() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
}

void G3WinDialog::OnClickNext() {
    if (m_left) return;
    engine::Debug::Log("On next lv");
    G3BoardGenerator* board = G3BoardGenerator::GetInstance();
    const LevelModel* next = FindLevel(m_next);
    // Checked before anything is torn down, so a missing board or next level, as after the last
    // one, leads home.
    if (!board || !next) {
        engine::Debug::LogError("game 3 level " + std::to_string(m_level) + ": next level " + std::to_string(m_next) +
                                " cannot start; going home");
        LeaveHome();
        return;
    }
    // Set before the events below, so that a handler that reaches a button method again finds the
    // dialog already left.
    m_left = true;
    GM::GetInstance().SetSavedGameID(gameID);
    // The old map goes before the new level is built on the same board.
    board->DestroyMap();
    const bool started = board->StartNewGame(next->ID);
    GlobalEventHandle::EmitDoRefreshCheckPoint(m_lv);
    AudioManager::Effect("sound_eff_button");
    Close();
    // The old map is already gone, so a refused start cannot stay on the board. LeaveHome also
    // takes back the saved game id set above.
    if (!started) {
        LeaveHome();
        return;
    }
    // Counts by the id of the level just won, and only once the next one has started.
    if (m_level % TOKEN_EVERY == 0) CallSetTokenDef();
}

// Credits AGAIN_GEMS and then goes on exactly as OnClickNext does; it does not replay the won
// level. The m_left check is needed here too, because the gems are added before OnClickNext makes
// its own check. Setting m_left here would make that call return at once.
void G3WinDialog::OnClickAgain() {
    if (m_left) return;
    GM::GetInstance().AddDiamond(AGAIN_GEMS, true);
    GlobalEventHandle::EmitDoRefreshCheckPoint(m_lv);
    OnClickNext();
}

void G3WinDialog::OnClickHome() {
    if (m_left) return;
    LeaveHome();
}

// Does not test m_left, because OnClickNext also calls it after setting the flag.
void G3WinDialog::LeaveHome() {
    m_left = true;
    if (G3BoardGenerator* board = G3BoardGenerator::GetInstance()) board->DestroyMap();
    GM& gm = GM::GetInstance();
    gm.SetSavedGameID(0);
    gm.ResetConsumeCount();
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
    GlobalEventHandle::EmitDoRefreshCheckPoint(m_lv);
    AudioManager::Effect("sound_eff_button");
    Close();
}

void G3WinDialog::PlayTips() {
    // Empty lists must stop here, since ShowTip takes a remainder by their sizes.
    if (!m_img_circle || m_tips_component.empty() || m_tips_content.empty()) return;
    engine::Image* circle = m_img_circle.get();
    circle->gameObject()->SetActive(true);
    engine::Tweens::Kill(circle);
    engine::Sequence glow;
    glow.Append(engine::Tweens::Fade(circle, 0.3f, 1))
        .Append(engine::Tweens::Fade(circle, 1, 1))
        .Append(engine::Tweens::Fade(circle, 0.3f, 1))
        .Append(engine::Tweens::Fade(circle, 1, 1))
        .SetLoops(-1)
        .SetTarget(circle);
    glow.Play();

    // Tips 0, 1, 2, 3, 1, 2, 3 ... at anchors 0, 1, 2, 0, 1, 2 ...
    auto step = std::make_shared<std::pair<int, int>>(0, 0);
    // The callback tests this reference on each run, so one that fires after the dialog is gone
    // does nothing.
    engine::Ref<G3WinDialog> self = this;
    engine::Sequence carousel;
    carousel.AppendCallback([self, step] {
        if (!self) return;
        auto& [anchor, tip] = *step;
        self->ShowTip(anchor, tip);
        // Taken from the anchor before it advances. Pairs of anchor and tip run (0,0), (1,1),
        // (2,2), (0,3), (1,1), so tip 0 appears only once.
        tip = anchor + 1;
        anchor = (anchor + 1) % 3;
    });
    carousel.AppendInterval(TIPS_SECONDS).SetLoops(-1).SetTarget(this);
    carousel.Play();
}

void G3WinDialog::ShowTip(int anchor, int tip) {
    // Fewer anchors or tips than the carousel counts on wrap round instead of reading past the end.
    const auto& point = m_tips_component[anchor % m_tips_component.size()];
    // A missing anchor leaves the circle in place while the text still changes.
    if (point && m_img_circle) m_img_circle->transform()->SetPosition(point->transform()->position());
    // With two tips, tip 3 wraps to index 1.
    SetKey(m_txt_tips, m_tips_content[tip % m_tips_content.size()]);
}
