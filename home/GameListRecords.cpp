// The records half of the game list: the record blocks and best scores of the three games, the idle
// demos on the game-1 and game-2 cards, and the first-run finger over the swipe view.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/widgets/PageView.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G2Block.h"
#include "home/GameList.h"

namespace {

// Smallest number on game 1's record block: a record of 0 shows 5, a record of 9 shows 9.
constexpr int kFirstGameMinimum = 5;
constexpr float kFingerTravel = 200;

engine::Tween Linear(engine::Tween tween) { return tween.SetEase(engine::Ease::Linear); }

void SetOpaque(engine::Image* image, float alpha) {
    if (image) image->color = {1, 1, 1, alpha};
}

}  // namespace

// Either of the two ids refreshes all three blocks, so one call from Init is enough; other
// achievement ids are ignored.
void GameList::RefreshRecord(int id) {
    if (id != Constant::CONSATNT_ACHIVE_TYPE_3 && id != Constant::CONSATNT_ACHIVE_TYPE_6) return;
    AchiveData& achive = AchiveData::GetInstance();
    if (m_maxNumber01)
        m_maxNumber01->setNum(std::max(kFirstGameMinimum, achive.Get(Constant::CONSATNT_ACHIVE_TYPE_3).value));
    // Never below 64: a record of 32 gives 64, a record of 256 gives 256. The merge demo reads
    // this member too.
    m_record_number = std::max(kDefaultRecordNumber, achive.Get(Constant::CONSATNT_ACHIVE_TYPE_6).value);
    if (m_maxNumber02) m_maxNumber02->setNum(m_record_number);
    if (m_maxNumber03) m_maxNumber03->setNum(m_record_number);
}

void GameList::RefreshMaxScore(const std::vector<std::string>& array) {
    if (array.size() < 3) {
        engine::Debug::LogError("best scores need three texts");
        return;
    }
    if (m_txt_maxScore01) m_txt_maxScore01->text = array[0];
    if (m_txt_maxScore02) m_txt_maxScore02->text = array[1];
    // The third text is a key into the level table, not a score to print: the record's Level is
    // shown out of 300, and an unknown key gives "0/300".
    const LevelModel* level = Configs::TG00301.Find(array[2]);
    if (m_txt_maxScore03) m_txt_maxScore03->text = engine::Format("{0}/300", level ? level->Level : 0);
}

// Old tweens are killed before the visibility check, so repeated calls never stack two loops and a
// hidden list is left without any.
void GameList::PlayRecordAni() {
    if (m_node001) engine::Tweens::Kill(m_node001.get());
    if (m_node002) engine::Tweens::Kill(m_node002->gameObject());
    if (!gamelist || !gamelist->activeInHierarchy()) return;
    PlayWobble();
    PlayMergeDemo();
}

void GameList::PlayWobble() {
    if (!m_node001) return;
    engine::GameObject* node = m_node001.get();
    engine::Sequence wobble;
    // RotateBy is relative, so every round starts by setting the angle to 0; a wobble killed half
    // way would otherwise shift the next one. The angle runs 0, 5, -5, 0 in 2 s.
    wobble.AppendCallback([node] { node->transform()->localEulerAngles = {0, 0, 0}; })
        .Append(Linear(engine::Tweens::RotateBy(node, 5, 0.5f)))
        .Append(Linear(engine::Tweens::RotateBy(node, -10, 1)))
        .Append(Linear(engine::Tweens::RotateBy(node, 5, 0.5f)))
        .SetLoops(-1)
        .SetTarget(node);
    wobble.Play();
}

// A block slides up onto the record block and the two merge into the double, then it starts again.
void GameList::PlayMergeDemo() {
    if (!m_node002 || !m_maxNumber02 || !m_maxNumber03) return;
    engine::GameObject* node = m_node002->gameObject();
    engine::GameObject* lower = m_maxNumber03->gameObject();
    engine::Ref<engine::Image> trail;
    if (engine::GameObject* child = node->Find("img_02")) trail = child->GetComponent<engine::Image>();
    // Taken from one block's local position and used as the other's local target, so both must
    // share the same parent space.
    const engine::Vector3 onto = m_maxNumber02->transform()->localPosition();

    // Undoes all that the last round changed. It reads the record number when it runs, so a record
    // refreshed meanwhile appears in the next round.
    auto reset = [this, node, lower, trail] {
        node->transform()->SetLocalPosition(m_savePage2Block);
        SetOpaque(m_node002.get(), 1);
        SetOpaque(trail.get(), 1);
        SetOpaque(m_arrow.get(), 1);
        m_maxNumber03->FadeIn().Play();
        lower->transform()->localScale = engine::Vector3::one();
        m_maxNumber02->setNum(m_record_number);
        m_maxNumber03->setNum(m_record_number);
    };
    // Hides the arriving block by alpha and doubles the numbers on the other two: 64 becomes 128.
    auto merge = [this, trail] {
        SetOpaque(m_node002.get(), 0);
        SetOpaque(trail.get(), 0);
        m_maxNumber03->HideNumber();
        m_maxNumber02->setNum(2 * m_record_number);
        m_maxNumber03->setNum(2 * m_record_number);
    };

    engine::Sequence demo;
    demo.AppendCallback(reset);
    if (m_arrow) {
        // Five fades of 0.5 s take 2.5 s, the same as the interval used without an arrow; the last
        // one leaves the arrow invisible.
        for (float alpha : {0.5f, 1.f, 0.5f, 1.f, 0.f}) demo.Append(engine::Tweens::Fade(m_arrow.get(), alpha, 0.5f));
    } else {
        demo.AppendInterval(2.5f);
    }
    demo.Append(engine::Tweens::LocalMove(node, onto, 0.5f)).AppendCallback(merge);
    // The time of the merge, 2.5 + 0.5 = 3 s. It is read before FadeOut is appended, so that the
    // scale inserted at this time runs alongside the fade and not after it.
    const float merged = demo.Duration();
    demo.Append(m_maxNumber03->FadeOut())
        .Insert(merged, engine::Tweens::Scale(lower, 1.5f, 0.5f))
        .AppendInterval(1)
        .SetLoops(-1)
        .SetTarget(node);
    demo.Play();
}

void GameList::StartFirstRunGuide() {
    GM& gm = GM::GetInstance();
    if (!gm.isFirstGame()) return;
    // Recorded before the finger starts to move, not when the player's drag ends the guide.
    gm.SetFristGame();
    if (engine::GameObject* view = gameObject()->Find("list/view"))
        if (auto* pages = view->GetComponent<PageView>()) pages->OnDragHandle = [this] { StopGuideAni(); };
    PlayGuideAni();
}

// The finger glides 200 units right in 1.5 s, jumps back to its start and repeats until
// StopGuideAni.
void GameList::PlayGuideAni() {
    if (!m_img_finger) return;
    engine::GameObject* finger = m_img_finger.get();
    const engine::Vector3 p = finger->transform()->localPosition();
    engine::Sequence guide;
    guide.Append(engine::Tweens::LocalMove(finger, p + engine::Vector3{kFingerTravel, 0, 0}, 1.5f))
        .AppendCallback([finger, p] { finger->transform()->SetLocalPosition(p); })
        .SetLoops(-1)
        .SetTarget(finger);
    guide.Play();
    finger->SetActive(true);
}

void GameList::StopGuideAni() {
    if (!m_img_finger) return;
    // The guide loops without end, so hiding the finger alone would leave its tween running.
    engine::Tweens::Kill(m_img_finger.get());
    m_img_finger->SetActive(false);
}
