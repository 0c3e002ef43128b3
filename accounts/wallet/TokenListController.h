// The wallet screen's token list: the ERC-20 balances of one fixed wallet address (a deployment
// setting, the same for every player) on the BNB Smart Chain, one row per token with its symbol,
// amount and thumbnail; a row's click opens the token's page on a token-price site. Loaded at most
// once; rows appear one after another, each once the previous row's picture has arrived or failed.
//
//   settings.json: {"wallet_token_list_address": "0x...", "token_price_url": "https://.../"}
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "services/web3/client.h"

class TokenListController : public engine::Component {
public:
    COMPONENT_TYPE(TokenListController)
    void Bind(engine::Fields& f) override;
    void OnDestroy() override;

    std::string ListItemPrefab;  // the row template
    engine::Ref<engine::GameObject> TokenListTransform;
    bool tokensLoaded = false;

    void PopulateWallet();
    // The token list of `user`'s session (empty with none), then `done`.
    void LoadTokens(const std::optional<web3::User>& user, std::function<void(const std::vector<web3::TokenBalance>&)> done);
    engine::Routine BuildTokenList(std::vector<web3::TokenBalance> tokens);

    // The listed address and the link of a token's page, from the settings.
    static std::string ListedAddress();
    static std::string PriceLink(const std::string& tokenName);
    static constexpr int kChainId = 56;

private:
    std::vector<std::string> pictures_;
};
