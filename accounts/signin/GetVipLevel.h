// The guest sign-in: the device's guest credential (a secret made once per install, kept in the data
// folder) signs in to the backend, creating the account the first time; the guest keeps a name of
// "Guest" and six digits made once per device. It sits on the persisting object, so the name
// reaches the main scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

class GetVipLevel : public engine::Component {
public:
    COMPONENT_TYPE(GetVipLevel)

    std::string PlayFabId;
    std::string PlayerName;

    void Login();
    void setInitNewAccountData(std::function<void()> then);

    static constexpr const char* kGuestPlayerName = "GuestPlayerName";
    // "Guest" followed by six digits, each from 0 to 8.
    static std::string NewGuestName();
};
