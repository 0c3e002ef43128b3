// The token wallet: mirrors the signed-in player's economy values from the backend's user data,
// credits tokens at the games' token moments, debits a withdrawal, applies a VIP level (a bonus and a
// refill of the daily budget) and refills the daily budget from title data. It sits on the persisting
// object; others find it by type.
//
// The economy keys belong to the server: every change here is one of the backend's server functions,
// which does the arithmetic on the stored values in one transaction (so overlapping changes never
// overwrite each other) and takes the amounts from its own tables; the wallet then refreshes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/data/registry.h"

#include "services/backend/protocol.h"

class VIP : public engine::Component {
public:
    COMPONENT_TYPE(VIP)

    std::string OwnedVIP;  // "0" to "5"
    double YUX = 0;        // bonus balance
    double VADAZAZO = 0;   // token balance
    double DailyRate = 0;  // tokens the player may still earn today
    std::string ContractID;

    // Device keys.
    static constexpr const char* DAILY_RATE_COUNT = "DailyRateCount";
    static std::string TallyKey(const std::string& level) { return "VIP" + level; }

    // Refresh: reads the player's user data into the fields, then title data "Contract ID" (not
    // awaited), then runs `onComplete`.
    void GetUserData(std::function<void()> onComplete = {});
    void UpdateVIP(int index);
    void GetVIP(int index);
    // Adds the bonus of level `level` to "YUX" (the server knows the amount).
    void UpdateUserCurrency(int level);
    // A token moment: credits the amount of the owned level, while budget is left.
    void SetTokenDef();
    void UpdateUserCurrencyToken(int value);
    // A withdrawal; `outcome` (may be empty) learns whether it was debited. A debit below 0 or beyond
    // the balance is refused.
    void UpdateUserCurrencyToken2(int value, std::function<void(bool debited)> outcome = {});
    void CalculateCurrencyByVıp(bool newVIP, std::function<void()> value);
    void Getuserdata(const std::string& value, std::function<void(const std::string&)> values);
    void TitleID(const std::string& val, std::function<void(const std::string&)> value);

    // An amount as a short text with a magnitude suffix: "899", "0.9k", "12.3M", "1aa". Each step
    // divides by 1,000 and keeps one decimal, cut toward minus infinity; negative amounts are never
    // shortened; the suffix never goes past the table's last ("bz"), and an endless amount reads "∞".
    static std::string ScoreShow(float Score);

private:
    using Result = std::function<void(const nlohmann::json& result)>;
    using Failure = std::function<void(const backend::Error& error)>;
    // Runs one of the backend's server functions for the signed-in player.
    void Server(const char* function, nlohmann::json parameter, Result done, Failure fail);
    // What follows every change of the budget: the budget from the server's answer.
    void BudgetWritten(const nlohmann::json& result);
    static void RedrawProfile();
    static void RedrawTokenTexts();

    // The newest user data read (of that player), so that a late answer to an older read changes nothing.
    std::string m_versionPlayer;
    int64_t m_dataVersion = -1;
};
