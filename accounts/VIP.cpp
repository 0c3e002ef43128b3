/*
 * Holds the player's level, balances and daily budget as last read, and leaves changes to them to
 * server functions. After a successful credit, debit or bonus, GetUserData reads the data again
 * and the screens are redrawn from the new fields, so amounts are not added up here except in the
 * device tallies. UpdateVIP leads through GetVIP to the level bonus, a fresh read and a budget
 * refill; SetTokenDef credits and UpdateUserCurrencyToken2 debits. BudgetWritten takes DailyRate
 * straight from a server answer, without another read.
 */
#include "accounts/VIP.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "accounts/AccountScreens.h"
#include "engine/core/log.h"
#include "engine/data/store.h"
#include "services/backend/client.h"
#include "services/web3/client.h"

REGISTER_COMPONENT(VIP);

namespace {

using engine::Debug::Log;
using engine::PlayerPrefs;
using nlohmann::json;

std::string ErrorCode(const backend::Error& e) { return std::to_string(e.errorCode) + " " + e.error; }

// A user-data value read as a number; an absent key reads as 0.
bool ReadNumber(const backend::UserDataResult& data, const char* key, double& out) {
    auto it = data.Data.find(key);
    if (it == data.Data.end()) {
        out = 0;
        return true;
    }
    std::optional<double> value = backend::ReadNumberText(it->second.Value);
    if (!value) return false;
    out = *value;
    return true;
}

// Server numbers are expected as text: "250" is read, while a bare 250, a missing key or
// unreadable text gives the fallback.
double NumberOr(const json& result, const char* key, double fallback) {
    auto it = result.find(key);
    if (it == result.end() || !it->is_string()) return fallback;
    return backend::ReadNumberText(it->get<std::string>()).value_or(fallback);
}

}  // namespace

void VIP::Server(const char* function, json parameter, Result done, Failure fail) {
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    if (!client) {
        Log("no backend service; nothing changed");
        return;
    }
    client->ExecuteCloudScript(function, parameter, this, std::move(done), std::move(fail));
}

void VIP::RedrawProfile() {
    if (auto* panel = engine::FindObjectOfType<ProfilePanelScreen>()) panel->hasToUpdated();
}

void VIP::RedrawTokenTexts() {
    if (auto* texts = engine::FindObjectOfType<TokenTextsScreen>()) texts->UpdateMainSceneText();
}

void VIP::GetUserData(std::function<void()> onComplete) {
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    if (!client) {
        Log("Data updated error no backend service");
        return;
    }
    client->GetUserData(
        "", {}, this,
        [this, onComplete, player = client->PlayFabId()](const backend::UserDataResult& data) {
            // Versions are compared within one player. Without the reset, a player at version 3
            // signing in after one at version 40 would have that answer taken for an old one.
            if (player != m_versionPlayer) {
                m_versionPlayer = player;
                m_dataVersion = -1;
            }
            // Reads can overlap, and an answer older than the one already applied must not bring
            // back old amounts: after version 13, a 12 is skipped. `onComplete` still runs then,
            // since the fields are newer than that answer.
            if (data.DataVersion >= m_dataVersion) {
                m_dataVersion = data.DataVersion;
                auto level = data.Data.find("VIP");
                OwnedVIP = level == data.Data.end() ? "0" : level->second.Value;
                double yux = 0, tokens = 0;
                // An unreadable number returns before `onComplete`, so a credit or debit waiting
                // on this read is not sent.
                if (!ReadNumber(data, "YUX", yux)) return Log("Data updated error YUX is not a number");
                YUX = yux;
                if (!ReadNumber(data, "VADAZAZO", tokens)) return Log("Data updated error VADAZAZO is not a number");
                VADAZAZO = tokens;
            }
            // A separate request, so `onComplete` may run before ContractID is filled.
            TitleID("Contract ID", [this](const std::string& id) { ContractID = id; });
            if (onComplete) onComplete();
        },
        [](const backend::Error& e) { Log("Data updated error " + e.errorMessage); });
}

void VIP::UpdateVIP(int index) {
    PlayerPrefs::SetInt(TallyKey(std::to_string(index)), 0);
    GetVIP(index);
    // A level above 0 is a request: the server sets the level the linked wallet's balance earns, and
    // needs the player's Web3 session to find that wallet.
    json parameter = {{"level", index}};
    if (std::shared_ptr<web3::Client> wallet = web3::Client::Current(); wallet && index >= 1)
        parameter["web3Session"] = wallet->SessionToken();
    Server(
        backend::fn::SetVIP, parameter,
        [this](const json& result) {
            // The server's level decides how to go on, not the one asked for: a request for 4
            // answered with "2" continues as GetVIP(2).
            int level = backend::ParseLevel(result.value("VIP", std::string()));
            if (level < 0) return Log("VIP ALINAMADI the level set gave no level");
            Log("VIP ALINDI " + std::to_string(level));
            GetVIP(level);
        },
        [](const backend::Error& e) { Log("VIP ALINAMADI" + e.errorMessage); });
}

void VIP::GetVIP(int index) {
    // Levels outside 1 to 5 get no bonus request, just the fresh read. Passing true below asks for
    // a refill even while some budget is left.
    if (index >= 1 && index <= 5) UpdateUserCurrency(index);
    GetUserData([this] {
        CalculateCurrencyByVıp(true, [] {
            Log("updated");
            RedrawProfile();
        });
    });
}

void VIP::UpdateUserCurrency(int level) {
    GetUserData([this, level] {
        Server(
            backend::fn::AddVIPBonus, {{"level", level}},
            [this](const json&) {
                Log("Succesful");
                GetUserData(&VIP::RedrawProfile);
            },
            [](const backend::Error& e) { Log(ErrorCode(e)); });
    });
}

void VIP::SetTokenDef() {
    int level = backend::ParseLevel(OwnedVIP);
    // The level is the one last read by GetUserData; at level 0 nothing is sent.
    if (level >= 1) UpdateUserCurrencyToken(static_cast<int>(backend::VipCredit(level)));
}

void VIP::UpdateUserCurrencyToken(int /*value*/) {
    // The server credits the stored level's amount, so what was asked is only what the table says.
    GetUserData([this] {
        Server(
            backend::fn::CreditToken, json::object(),
            [this](const json& result) {
                if (!result.value("Credited", false)) {
                    if (result.value("Reason", std::string()) == backend::reason::Limit) {
                        // Remembers that the limit is reached, which keeps CalculateCurrencyByVıp
                        // from asking for a refill until the value is set back to 0, as
                        // StartNewServiceDay does.
                        PlayerPrefs::SetInt(DAILY_RATE_COUNT, 1);
                        Log("Limit");
                    }
                    return;
                }
                // The tally is kept under the level named in the server's answer, which may be
                // newer than OwnedVIP. With 20 stored and an amount of 5 it becomes 25.
                std::string tally = TallyKey(std::to_string(result.value("Level", 0)));
                int total = PlayerPrefs::GetInt(tally, 0) + result.value("Amount", 0);
                PlayerPrefs::SetInt(tally, total);
                Log(std::to_string(total));
                BudgetWritten(result);
                GetUserData([] {
                    Log("Succesful VADAZAZO");
                    RedrawTokenTexts();
                });
            },
            [](const backend::Error& e) { Log(ErrorCode(e)); });
    });
}

void VIP::UpdateUserCurrencyToken2(int value, std::function<void(bool)> outcome) {
    GetUserData([this, value, outcome] {
        Server(
            backend::fn::DebitToken, {{"amount", value}},
            [this, outcome](const json& result) {
                bool debited = result.value("Debited", false);
                if (debited) {
                    GetUserData([] {
                        Log("Succesful VADAZAZO");
                        RedrawTokenTexts();
                    });
                } else {
                    Log("Debit refused " + result.value("Reason", std::string()));
                }
                // `outcome` does not wait for the fresh read, so VADAZAZO may still hold the
                // amount before the debit. A refusal and a failed call both give false.
                if (outcome) outcome(debited);
            },
            [outcome](const backend::Error& e) {
                Log(ErrorCode(e));
                if (outcome) outcome(false);
            });
    });
}

void VIP::BudgetWritten(const json& result) {
    Log("DailyTokenSuccesful");
    DailyRate = NumberOr(result, "DailyToken", DailyRate);
}

void VIP::CalculateCurrencyByVıp(bool newVIP, std::function<void()> value) {
    Getuserdata("DailyToken", [this, newVIP, value](const std::string& text) {
        std::optional<double> budget = backend::ReadNumberText(text);
        if (!budget) return Log("DailyToken is not a number");
        DailyRate = *budget;
        // Asks only if the limit flag is clear and the budget is spent or the level is new. With
        // the flag at 0, a budget of 40 asks only when newVIP is true, and a budget of 0 asks
        // either way; with the flag at 1 neither does.
        if (PlayerPrefs::GetInt(DAILY_RATE_COUNT, 0) == 0 && (DailyRate == 0 || newVIP)) {
            // A refill the server declines, or that fails, leaves the budget as it was.
            Server(
                backend::fn::RefillDailyToken, {{"newVIP", newVIP}},
                [this](const json& result) {
                    if (result.value("Refilled", false)) BudgetWritten(result);
                },
                {});
        }
        // Runs without waiting for the refill, so DailyRate may change afterwards.
        if (value) value();
    });
}

// Reads one key without touching the fields or the version check. On a failed read `values` is not
// called.
void VIP::Getuserdata(const std::string& value, std::function<void(const std::string&)> values) {
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    if (!client) return Log("no backend service");
    client->GetUserData(
        "", {value}, this,
        [value, values](const backend::UserDataResult& data) {
            auto it = data.Data.find(value);
            // An economy key not written yet reads as the "0" every account starts with.
            std::string text = it != data.Data.end() ? it->second.Value : backend::IsServerKey(value) ? "0" : "";
            if (values) values(text);
        },
        [](const backend::Error& e) { Log(ErrorCode(e)); });
}

void VIP::TitleID(const std::string& val, std::function<void(const std::string&)> value) {
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    if (!client) return Log("no backend service");
    client->GetTitleData(
        {}, this,
        [val, value](const std::map<std::string, std::string>& data) {
            auto it = data.find(val);
            // A missing key does not call `value`, so after GetUserData's request ContractID keeps
            // what it had.
            if (it != data.end() && value) value(it->second);
        },
        [](const backend::Error& e) { Log(ErrorCode(e)); });
}

std::string VIP::ScoreShow(float Score) {
    static const std::vector<std::string> kSuffixes = [] {
        std::vector<std::string> suffixes = {"", "k", "M", "B", "T"};
        for (char first : {'a', 'b'})
            for (char second = 'a'; second <= 'z'; ++second) suffixes.push_back(std::string{first, second});
        return suffixes;
    }();
    if (std::isnan(Score)) return "0";
    size_t i = 0;
    float value = Score;
    // Each pass divides by 1000 and cuts to one decimal, rounding down. From 900 on the next
    // suffix is used: 899 stays "899", 900 becomes "0.9k", 12345 becomes "12.3k", and 950000
    // passes through 950k to "0.9M". Negative scores are not scaled.
    while (i + 1 < kSuffixes.size() && value >= 900) {
        value = std::floor(value / 100.f) / 10.f;
        ++i;
    }
    // Positive infinity stays infinite through the divisions and leaves the loop at the last
    // suffix, so it is shown as a bare sign without one.
    if (std::isinf(value)) return value > 0 ? "\u221E" : "-\u221E";
    char text[64];
    if (value == std::floor(value)) std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    else std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text + kSuffixes[i];
}
