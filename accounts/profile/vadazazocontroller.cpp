/*
 * Writes the token balance and the linked wallet's values into the scene's labels, at the start
 * and whenever another component calls UpdateMainSceneText, as the profile panel does. A separate
 * routine polls the stats controller.
 */
#include "accounts/profile/vadazazocontroller.h"

#include "accounts/AppManager.h"
#include "accounts/StatsDataController.h"
#include "accounts/VIP.h"
#include "engine/data/fields.h"

REGISTER_COMPONENT(vadazazocontroller);

void vadazazocontroller::Bind(engine::Fields& f) {
    f.Field("VADAzazo", VADAzazo);
    f.Field("yuxrofile", yuxrofile);
    f.Field("profileVADAzazo", profileVADAzazo);
    f.Field("yux", yux);
    f.Field("contractıd", contractıd);
    f.Field("contract2", contract2);
    f.Field("ffff", ffff);
}

void vadazazocontroller::Start() {
    UpdateMainSceneText();
    StartCoroutine(CheckServiceDay());
}

engine::Routine vadazazocontroller::CheckServiceDay() {
    while (true) {
        // The wait comes first, so the first check follows one full interval after the start.
        co_await engine::WaitForSeconds(kDayCheckSeconds);
        if (auto* stats = engine::FindObjectOfType<StatsDataController>()) stats->GetDailyOnlineTimeOnServer({});
    }
}

void vadazazocontroller::UpdateMainSceneText() {
    VIP* wallet = engine::FindObjectOfType<VIP>();
    if (!wallet) return;
    // By ScoreShow's rule a balance of 12345 becomes 12.345 and reads "12.3k".
    std::string text = VIP::ScoreShow(static_cast<float>(wallet->VADAZAZO));
    if (VADAzazo) VADAzazo->text = text;
    for (const auto& label : {yuxrofile, profileVADAzazo, yux})
        if (label) label->text = text + " YUX";
    AppManager* walletLink = engine::FindObjectOfType<AppManager>();
    // Without the link component only the last three labels keep their old text.
    if (!walletLink) return;
    for (const auto& label : {contractıd, contract2})
        if (label) label->text = walletLink->contractID.value_or("");
    if (ffff) ffff->text = AppManager::WalletTokens(walletLink->Balance);
}
