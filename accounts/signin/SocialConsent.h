// The desktop sign-in layer's consent dialog: which app asks, for what, and as whom the player
// continues. It lies over everything on a canvas of its own; each button answers once, and a dialog
// that goes away unanswered (a scene change) counts as cancelled.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "services/social/client.h"

class SocialConsent : public engine::Component {
public:
    COMPONENT_TYPE(SocialConsent)
    void Bind(engine::Fields& f) override;
    void OnDestroy() override;

    void Show(const social::Consent& consent, std::function<void()> onContinue, std::function<void()> onCancel);
    void OnClickContinue();
    void OnClickCancel();

    engine::Ref<engine::Text> m_appName;
    engine::Ref<engine::Text> m_request;
    engine::Ref<engine::Text> m_continue;  // the continue button's caption

private:
    void Answer(bool agreed);
    std::function<void()> onContinue_, onCancel_;
};
