/*
 * Fills the wallet screen with token rows through a chain of callbacks. PopulateWallet asks for
 * the current user, LoadTokens turns that answer into a balance request for the configured
 * address, and the balances start the BuildTokenList coroutine. That coroutine makes the rows one
 * by one and pauses at each picture download. Sprites made on the way are collected in
 * `pictures_`, which the component owns until OnDestroy.
 */
#include "accounts/wallet/TokenListController.h"

#include <cmath>

#include "accounts/wallet/Extensions.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/settings.h"
#include "engine/data/templates.h"
#include "engine/device/application.h"
#include "engine/render/runtime_sprites.h"
#include "engine/text/format.h"
#include "engine/text/url_encode.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "services/common/ethereum.h"

REGISTER_COMPONENT(TokenListController);
REGISTER_METHOD(TokenListController, PopulateWallet);

namespace {

constexpr const char* kDefaultListedAddress = "0x82bb72ac5e9f71890451fc70e208052799b1bb36";
constexpr const char* kDefaultPriceSite = "https://puzzle-trio.example/token/";

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void TokenListController::Bind(engine::Fields& f) {
    f.Field("ListItemPrefab", ListItemPrefab);
    f.Field("TokenListTransform", TokenListTransform);
}

void TokenListController::OnDestroy() {
    // Sprites registered at run time are released by name, so each name added while building rows
    // has to be in this list.
    for (const std::string& picture : pictures_) engine::RuntimeSprites::Release(picture);
}

std::string TokenListController::ListedAddress() {
    return engine::Settings::GetString("wallet_token_list_address", kDefaultListedAddress);
}

// The name is appended directly, so a configured base must end with its own slash. A base with
// another scheme is replaced as a whole by the default.
std::string TokenListController::PriceLink(const std::string& tokenName) {
    std::string base = engine::Settings::GetString("token_price_url", kDefaultPriceSite);
    // Only a fixed https site: the token's name is its last path part, encoded, never a host or query.
    if (base.rfind("https://", 0) != 0) base = kDefaultPriceSite;
    return base + engine::UrlEncode(tokenName);
}

void TokenListController::PopulateWallet() {
    if (tokensLoaded) return;
    // Set before the requests go out, so a second call while they are still pending does not build
    // the rows twice.
    tokensLoaded = true;
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    if (!client) return engine::Debug::Log("TokenListController: no Web3 service");
    client->CurrentUser(
        this,
        [this](const std::optional<web3::User>& user) {
            LoadTokens(user, [this](const std::vector<web3::TokenBalance>& tokens) { StartCoroutine(BuildTokenList(tokens)); });
        },
        [](const web3::Error& e) { engine::Debug::Log("TokenListController: " + e.Report()); });
}

void TokenListController::LoadTokens(const std::optional<web3::User>& user,
                                     std::function<void(const std::vector<web3::TokenBalance>&)> done) {
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    // The user only decides whether to ask: the balances requested are those of ListedAddress, not
    // of the user's own wallet. With no user, `done` gets an empty list and no row is made.
    if (!user || !client) return done({});
    client->GetTokenBalances(services::eth::Lower(ListedAddress()), kChainId, this, std::move(done),
                             [](const web3::Error& e) { engine::Debug::Log("TokenListController: " + e.Report()); });
}

// Takes the list by value because the coroutine outlives the callback that delivered it; the
// frame's own copy stays valid across each wait.
engine::Routine TokenListController::BuildTokenList(std::vector<web3::TokenBalance> tokens) {
    for (const web3::TokenBalance& token : tokens) {
        if (Blank(token.symbol)) continue;
        engine::GameObject* row = engine::Templates::Instantiate(ListItemPrefab, TokenListTransform.get());
        auto* symbol = Extensions::GetFirstChildComponentByName<engine::Text>(row, "TokenSymbolText", false);
        auto* count = Extensions::GetFirstChildComponentByName<engine::Text>(row, "TokenCountText", false);
        auto* thumbnail = Extensions::GetFirstChildComponentByName<engine::Image>(row, "TokenThumbNail", false);
        // All rows come from the same template, so a missing part would fail for each token; the
        // whole build stops instead of skipping one row.
        if (!symbol || !count || !thumbnail) {
            engine::Debug::LogError("TokenListController: the row template lacks a named part");
            co_return;
        }
        double amount = 0;
        // Used with a blank balance, where the amount is 0 and the count reads 0 whatever the
        // divisor.
        float decimals = 18;
        if (!Blank(token.balance)) {
            amount = web3::NumberOr0(token.balance);
            decimals = static_cast<float>(web3::NumberOr0(token.decimals));
        }
        symbol->text = token.symbol;
        // Balances arrive in the token's smallest unit. For example, balance 1234567 with 6
        // decimals is divided by 1000000, giving 1.234567, shown as 1.23.
        count->text = engine::Format("{0:0.##} ", amount / std::pow(10.0f, decimals));
        // The listener copies the name, since a click can come after the coroutine and its token
        // list are gone. A row without a button is just not clickable.
        if (auto* button = row->GetComponent<engine::Button>())
            button->onClick.AddListener([name = token.name] { engine::Application::OpenURL(PriceLink(name)); });

        std::shared_ptr<web3::Client> client = web3::Client::Current();
        // The row keeps its texts without a picture, and the loop goes on without waiting.
        if (!client) continue;
        bool arrived = false;
        // A checked reference rather than the raw pointer, because the row may be destroyed before
        // the download ends.
        engine::Ref<engine::Image> picture(thumbnail);
        client->DownloadPicture(
            token.thumbnail, this,
            [&, picture](const std::string& bytes) {
                // Set first, ahead of the early return for bytes that are not a picture; otherwise
                // the coroutine would wait on this row forever.
                arrived = true;
                std::optional<std::string> sprite = engine::RuntimeSprites::AddEncoded(bytes);
                if (!sprite) return engine::Debug::Log("Error Getting Nft Image: not a picture");
                // Recorded before the image is checked, so the sprite is released in OnDestroy
                // even if its row has gone.
                pictures_.push_back(*sprite);
                if (picture) picture->sprite = *sprite;
            },
            [&](const web3::Error& e) {
                arrived = true;
                engine::Debug::Log("Error Getting Nft Image: " + e.error);
            });
        engine::WaitUntil pictureDone([&arrived] { return arrived; });
        co_await pictureDone;
    }
}
