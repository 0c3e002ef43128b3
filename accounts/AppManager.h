// The wallet manager. This build keeps only what other screens read of it: the Web3 user that the
// wallet sign-in leaves behind (its user name and wallet address) and the signed-in address
// `contractID`. The sign-in itself arrives with the wallet link.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

struct MoralisUser {
    std::string username;
    std::string ethAddress;  // the auth data's "moralisEth" "id"
};

class AppManager : public engine::Component {
public:
    COMPONENT_TYPE(AppManager)

    // The signed-in wallet address; none until the user has been read.
    std::optional<std::string> contractID;
    double Balance = 0;

    // The current Web3 user, or none while nobody is signed in.
    const std::optional<MoralisUser>& CurrentUser() const { return user_; }
    void SetCurrentUser(std::optional<MoralisUser> user) { user_ = std::move(user); }

private:
    std::optional<MoralisUser> user_;
};
