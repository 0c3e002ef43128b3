#include "foundation/ads/ADSimulator.h"

#include "engine/data/fields.h"
#include "engine/data/templates.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/language/Language.h"
#include "foundation/ads/NativeCallbackReceiver.h"

REGISTER_COMPONENT(ADSimulator);
REGISTER_METHOD(ADSimulator, OnClickClose);

void ADSimulator::Bind(engine::Fields& f) {
    f.Field("m_timer", m_timer);
    f.Field("m_title", m_title);
    f.Field("m_count", m_count);
}

bool ADSimulator::Present(bool rewarded, int requestId) {
    DialogManager* dialogs = DialogManager::Instance();
    if (!dialogs) return false;
    engine::GameObject* object = engine::Templates::Instantiate("Prefabs/ADSimulator", dialogs->gameObject());
    ADSimulator* ad = object ? object->GetComponent<ADSimulator>() : nullptr;
    if (!ad) {
        // A prefab without the component is removed again, or it would stay behind under the
        // dialog layer.
        if (object) engine::Destroy(object);
        return false;
    }
    ad->requestId = requestId;
    if (ad->m_title) ad->m_title->text = Language::GetText(rewarded ? "TXT_NO_50060" : "TXT_NO_50061");
    // The back key must not dismiss an ad: its answer would never come.
    dialogs->show(object, true);
    return true;
}

void ADSimulator::Start() {
    if (m_timer) m_timer->text = std::to_string(m_count);
    engine::Sequence countdown;
    // The loop is endless and is tied to the timer label, which is the handle Report and OnDestroy
    // use to kill it.
    countdown.AppendInterval(1.0f).AppendCallback([this] { Tick(); }).SetLoops(-1).SetTarget(m_timer.get());
    countdown.Play();
}

void ADSimulator::OnDestroy() {
    if (m_timer) engine::Tweens::Kill(m_timer.get());
}

// Starting from 5, the label goes 4, 3, 2, 1, 0 and the fifth tick reports completion.
void ADSimulator::Tick() {
    m_count = m_count > 0 ? m_count - 1 : 0;
    if (m_timer) m_timer->text = std::to_string(m_count);
    if (m_count == 0) Report(true);
}

void ADSimulator::OnClickClose() { Report(false); }

void ADSimulator::Report(bool completed) {
    // The close button and the last tick can both arrive here; the first one decides the outcome.
    if (reported_) return;
    reported_ = true;
    if (m_timer) engine::Tweens::Kill(m_timer.get());
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
    NativeCallbackReceiver* receiver = NativeCallbackReceiver::GetInstance();
    if (!receiver) return;
    std::string channel = std::to_string(requestId);
    if (completed) receiver->OnAdsComplateCallback(channel);
    else receiver->OnAdsCancelCallback(channel);
}
