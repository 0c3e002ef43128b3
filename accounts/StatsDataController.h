// The player-data service: small operations on the backend (player profile, account information
// through the operators' trusted server, service time, one user-data key), the post-login chain, and
// the service-side day check. It sits on the persisting object; others find it by type.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "services/backend/client.h"

class StatsDataController : public engine::Component {
public:
    COMPONENT_TYPE(StatsDataController)

    // The service-side day record, stored as user data "OnlineTime".
    struct OnlineTime {
        std::string LastDateTimeSaved;  // "MM/dd/yyyy HH:mm:ss"
        int32_t DailyOnlineTime = 0;
    };
    static constexpr const char* KEYONLINETIME = "OnlineTime";

    std::string playFabID;
    OnlineTime onlineTime;
    engine::DateTime serverTime;
    std::string serverTimeStr;
    engine::DateTime lastLoginTime;
    backend::PlayerProfile playerProfile;
    backend::AccountInfo userAccountInfo;
    std::vector<std::string> data;  // device keys deleted on a new service day and on logout

    void Bind(engine::Fields& fields) override;

    using Action = std::function<void()>;

    // The post-login chain: profile (and the wallet's refresh), loading dialog, account information,
    // service time, day check, then "MainScene". A failed step hides the loading dialog and lets the
    // login scene offer a retry: a new sign-in by the last kind when the service refused the session,
    // the chain again otherwise.
    void LoadData();
    void GetPlayerProfile(std::function<void(const backend::PlayerProfile&)> onComplete, Action onFail);
    void GetUserAccountInfo(std::function<void(const backend::AccountInfo&)> onComplete, Action onFail);
    void GetDateTime(std::function<void(const engine::DateTime&)> onComplete, Action onFail);
    void SetLastLoginTime(Action onComplete, Action onFail = {});
    // `onFail` gets "NoData" when the key is not stored, "ServiceError" when the read failed.
    void GetPlayerData(const std::string& key, std::function<void(const std::string&)> onComplete,
                       std::function<void(const std::string&)> onFail);
    void SetPlayerData(const std::string& key, const std::string& text, Action onComplete, Action onFail);
    void SetPlayerData(const std::map<std::string, std::string>& values, Action onComplete, Action onFail);
    void OnActionFail();

    // One sign-in at a time: a sign-in holds this from its first call until the post-login chain opens
    // the main scene or stops. false when one is out already.
    bool BeginSignIn();
    void EndSignIn() { m_signingIn = false; }
    bool SigningIn() const { return m_signingIn; }

    // The day check; one runs at a time (a call while one runs waits for its outcome).
    void GetDailyOnlineTimeOnServer(std::function<void(int)> onComplete, Action onFail = {});
    // Stamps "OnlineTime" with the service's time (the server's own clock); count -1 keeps the count.
    void SetDailyOnlineTimeOnServer(int count, Action onComplete, Action onFail);
    void DeleteGameData();

private:
    void ChainFailed(uint64_t chain, const char* step);
    void NoteFailure(const backend::Error& e);
    bool ChainCurrent(uint64_t chain) const { return chain == m_chain; }
    void CheckStoredDay(const std::string& stored);
    void StartNewServiceDay();
    void FinishDayCheck(bool ok);
    static bool Stamp(const nlohmann::json& result, OnlineTime& out);

    uint64_t m_chain = 0;  // the running chain; answers of an earlier one are ignored
    bool m_signingIn = false;
    bool m_sessionRefused = false;  // a call since the chain started was refused for its session
    struct DayCheckWaiter {
        std::function<void(int)> onComplete;
        Action onFail;
    };
    std::vector<DayCheckWaiter> m_dayCheckWaiters;  // non-empty while a check runs
};
