#include "arena3d/lobby/TransactionPanel.h"

#include "arena3d/common/PlayerTexts.h"
#include "engine/data/fields.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(TransactionPanel);

void TransactionPanel::Bind(engine::Fields& f) {
    f.Field("toUsername", toUsername);
    f.Field("toAddress", toAddress);
}

// Another player picks their nickname: it is shown as plain text, never as markup.
void TransactionPanel::SetInformation(const std::string& clickedUsername, const std::string& clickedWalletAddress) {
    if (engine::Text* name = toUsername.get()) {
        name->richText = false;
        name->text = "Username: " + ShownNickname(clickedUsername);
    }
    if (engine::Text* address = toAddress.get()) {
        address->richText = false;
        address->text = "Wallet Address: " + clickedWalletAddress;
    }
}

}  // namespace Web3MultiplayerRPG
