/*
 * Matches each ad answer to the one armed request and runs its complete or cancel callback at most
 * once.
 */
#include "foundation/ads/NativeCallbackReceiver.h"

#include "engine/core/log.h"
#include "foundation/dialogs/ToastManager.h"

REGISTER_COMPONENT(NativeCallbackReceiver);

void NativeCallbackReceiver::Awake() { m_instance = this; }

void NativeCallbackReceiver::OnDestroy() {
    // Only the current receiver clears the pointer; one that was already replaced must not unset
    // its successor.
    if (m_instance.get() == this) m_instance = nullptr;
}

int NativeCallbackReceiver::Arm(std::function<void()> complete, std::function<void()> cancel) {
    OnAdsComplateHandle = std::move(complete);
    OnAdsCancelHandle = std::move(cancel);
    // Ids start at 1, leaving 0 for "not armed". If request 3 is replaced by request 4, a late
    // answer "3" is ignored.
    m_requestId = ++nextRequestId_;
    return m_requestId;
}

void NativeCallbackReceiver::Answer(const std::string& channel, const std::function<void()>& handle) {
    if (m_requestId == 0 || channel != std::to_string(m_requestId)) {
        engine::Debug::LogWarning("ad answer ignored: not for the armed request");
        return;
    }
    // Disarmed before the callback runs, so a repeat of this answer is already refused.
    m_requestId = 0;
    if (handle) handle();
}

void NativeCallbackReceiver::OnAdsComplateCallback(const std::string& channel) { Answer(channel, OnAdsComplateHandle); }

void NativeCallbackReceiver::OnAdsCancelCallback(const std::string& channel) { Answer(channel, OnAdsCancelHandle); }

void NativeCallbackReceiver::OnShareSuccess(const std::string& /*channel*/) {
    ToastManager::Show("share sucess", false);
    if (OnShareHandle) OnShareHandle();
}
