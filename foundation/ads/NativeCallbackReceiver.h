// Receives the ad layer's answers. Each show arms it with a request id; the one answer that echoes
// that id runs its callback and disarms it, so a late, repeated or unsolicited answer pays nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

class NativeCallbackReceiver : public engine::Component {
public:
    COMPONENT_TYPE(NativeCallbackReceiver)
    void Awake() override;
    void OnDestroy() override;

    static NativeCallbackReceiver* GetInstance() { return m_instance.get(); }

    // Arms both callbacks for a new request and returns its id.
    int Arm(std::function<void()> complete, std::function<void()> cancel);
    void Disarm() { m_requestId = 0; }

    void OnAdsComplateCallback(const std::string& channel);
    void OnAdsCancelCallback(const std::string& channel);
    void OnShareSuccess(const std::string& channel);

    std::function<void()> OnAdsComplateHandle;
    std::function<void()> OnAdsCancelHandle;
    std::function<void()> OnShareHandle;

private:
    // Runs `handle` when the answer belongs to the armed request.
    void Answer(const std::string& channel, const std::function<void()>& handle);
    static inline engine::Ref<NativeCallbackReceiver> m_instance;
    static inline int nextRequestId_ = 0;
    int m_requestId = 0;
};
