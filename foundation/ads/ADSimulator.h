// The desktop ad: a dialog that counts down and then reports completion, or reports a cancel when
// closed early. It answers the callback receiver with the request id it was shown for.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class ADSimulator : public engine::Component {
public:
    COMPONENT_TYPE(ADSimulator)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    // Opens the ad for a request; false when there is no dialog layer to show it in.
    static bool Present(bool rewarded, int requestId);

    void OnClickClose();

    engine::Ref<engine::Text> m_timer;
    engine::Ref<engine::Text> m_title;
    int m_count = 5;
    int requestId = 0;

private:
    void Tick();
    void Report(bool completed);
    bool reported_ = false;
};
