// The withdraw form: checks the typed amount against the token balance, then asks the operators'
// server to take the amount and mail the request (services/mail/withdraw.h). The confirmation shows
// only when the server says the request went out; otherwise the form says why. While a request is
// out a second tap does nothing, and a request whose answer was lost is sent again under the same id
// (kept on the device), so it is never taken twice.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

class emailsender : public engine::Component {
public:
    COMPONENT_TYPE(emailsender)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;

    engine::Ref<engine::InputField> Amount;
    engine::Ref<engine::GameObject> panel;   // the form
    engine::Ref<engine::GameObject> panel1;  // the confirmation
    engine::Ref<engine::Text> message;       // why a request did not go out

    void SendMail();

    // The request whose answer has not arrived: {"id", "amount"} as typed.
    static constexpr const char* kPendingRequest = "WithdrawRequest";

private:
    void Say(const char* key);
    std::string RequestIdFor(const std::string& typed);
    static void ForgetRequest();

    bool m_sending = false;
};
