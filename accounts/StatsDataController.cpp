/*
 * Fetches the player's profile, account, time and data from the backend, and chains those calls
 * after sign-in until the main scene opens. LoadData nests the steps, each started by the success
 * of the one before, and a failed step ends in ChainFailed. The day check is a second, shared
 * sequence: service time, stored record, then a stamp or a new service day, with callers queued in
 * m_dayCheckWaiters until FinishDayCheck answers them. A refused session is noted in
 * m_sessionRefused before the failure callbacks run, because the kind of retry is chosen from it.
 */
#include "accounts/StatsDataController.h"

#include "accounts/AccountScreens.h"
#include "accounts/VIP.h"
#include "accounts/signin/FacebookManager.h"
#include "accounts/signin/SignInSteps.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "engine/scene/scene_manager.h"

REGISTER_COMPONENT(StatsDataController);

namespace {

using engine::Debug::Log;
using nlohmann::json;

std::shared_ptr<backend::Client> Backend() {
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    if (!client) Log("no backend service");
    return client;
}

// The service no longer knows the session (expired or refused): only a new sign-in helps.
bool SessionRefused(const backend::Error& e) { return e.error == "NotAuthenticated" || e.httpStatus == 401; }

// Runs an action when there is one.
template <class F, class... A>
void Run(const F& action, A&&... args) {
    // Callbacks are optional here, and calling an empty std::function would throw.
    if (action) action(std::forward<A>(args)...);
}

}  // namespace

void StatsDataController::Bind(engine::Fields& fields) { fields.Field("data", data); }

// Claims the single sign-in slot. A caller that gets true has to reach LoadData or EndSignIn, or
// later attempts are refused.
bool StatsDataController::BeginSignIn() {
    if (m_signingIn) {
        Log("a sign-in is already under way");
        return false;
    }
    m_signingIn = true;
    return true;
}

void StatsDataController::LoadData() {
    // Raising the number makes late answers of an earlier chain fail ChainCurrent. The slot is
    // taken here as well, since a retry comes straight to LoadData without BeginSignIn, and an old
    // refusal is cleared so that it cannot steer this chain's retry.
    uint64_t chain = ++m_chain;
    m_signingIn = true;
    m_sessionRefused = false;
    Log("PlayFab: Getting player profile...");
    GetPlayerProfile(
        [this, chain](const backend::PlayerProfile&) {
            if (!ChainCurrent(chain)) return;
            if (auto* screen = engine::FindObjectOfType<PostLoginScreen>()) screen->LoadAnim();
            Log("PlayFab: Getting User Account Info...");
            Log(playFabID);
            GetUserAccountInfo(
                [this, chain](const backend::AccountInfo&) {
                    if (!ChainCurrent(chain)) return;
                    SetLastLoginTime(
                        [this, chain] {
                            if (!ChainCurrent(chain)) return;
                            GetDailyOnlineTimeOnServer(
                                [this, chain](int) {
                                    if (!ChainCurrent(chain)) return;
                                    // Released before the scene changes: this object outlives the
                                    // login scene, and a slot still held would refuse the next
                                    // sign-in.
                                    EndSignIn();
                                    engine::SceneManager::LoadScene("MainScene");
                                },
                                [this, chain] { ChainFailed(chain, "day check"); });
                        },
                        [this, chain] { ChainFailed(chain, "service time"); });
                },
                [this, chain] { ChainFailed(chain, "account information"); });
        },
        [this, chain] { ChainFailed(chain, "player profile"); });
}

void StatsDataController::ChainFailed(uint64_t chain, const char* step) {
    // A failure from a chain already replaced is dropped, so it neither hides the newer chain's
    // dialog nor frees its slot.
    if (!ChainCurrent(chain)) return;
    EndSignIn();
    Log(std::string("PlayFab: sign-in stopped at the ") + step);
    if (auto* screen = engine::FindObjectOfType<PostLoginScreen>()) {
        screen->HideLoading();
        // The retry may be chosen much later, so it holds a Ref to test whether this object still
        // exists, and a copy of the refusal flag as it was at the failure. If SignInAgain returns
        // false, the chain is run again after all.
        screen->ShowSignInFailed([this, handle = engine::Ref<StatsDataController>(this), signInAgain = m_sessionRefused] {
            if (!handle) return;
            // The chain again with a dead session would fail the same way.
            if (signInAgain && signin::SignInAgain()) return;
            LoadData();
        });
    }
}

void StatsDataController::GetPlayerProfile(std::function<void(const backend::PlayerProfile&)> onComplete, Action onFail) {
    auto client = Backend();
    if (!client) return Run(onFail);
    client->GetPlayerProfile(
        playFabID, this,
        [this, onComplete](const backend::PlayerProfile& profile) {
            Log("PlayFab: Get player profile success!..");
            // The fields are filled before onComplete, whose steps read them. The id the service
            // returns replaces playFabID and is the one GetUserAccountInfo sends next.
            playerProfile = profile;
            playFabID = profile.PlayerId;
            if (VIP* wallet = engine::FindObjectOfType<VIP>()) wallet->GetUserData();
            Run(onComplete, profile);
        },
        [this, onFail](const backend::Error& e) {
            // Has to come before onFail: in the post-login chain that is ChainFailed, which reads
            // m_sessionRefused to choose between a new sign-in and a repeat.
            NoteFailure(e);
            Run(onFail);
            OnActionFail();
        });
}

void StatsDataController::GetUserAccountInfo(std::function<void(const backend::AccountInfo&)> onComplete, Action onFail) {
    auto client = Backend();
    if (!client) return Run(onFail);
    client->GetUserAccountInfo(
        playFabID, this,
        [this, onComplete](const backend::AccountInfo& info) {
            // The record itself stays out of the log.
            Log("PlayFab: Get User Account Info success!..");
            userAccountInfo = info;
            Run(onComplete, info);
        },
        [this, onFail](const backend::Error& e) {
            NoteFailure(e);
            Run(onFail);
            if (onFail) engine::Debug::LogError(e.Report());
            OnActionFail();
        });
}

void StatsDataController::GetDateTime(std::function<void(const engine::DateTime&)> onComplete, Action onFail) {
    auto client = Backend();
    if (!client) return Run(onFail);
    client->GetTime(
        this,
        [this, onComplete](const engine::DateTime& time) {
            // Stored before onComplete, since the day check compares against serverTime rather
            // than the value passed along.
            serverTime = time;
            Run(onComplete, time);
        },
        [this, onFail](const backend::Error& e) {
            NoteFailure(e);
            Run(onFail);
            OnActionFail();
        });
}

void StatsDataController::SetLastLoginTime(Action onComplete, Action onFail) {
    GetDateTime(
        [this, onComplete](const engine::DateTime& time) {
            serverTimeStr = backend::OnlineTimeText(time);
            lastLoginTime = time;
            Run(onComplete);
        },
        onFail);
}

void StatsDataController::GetPlayerData(const std::string& key, std::function<void(const std::string&)> onComplete,
                                        std::function<void(const std::string&)> onFail) {
    auto client = Backend();
    if (!client) return Run(onFail, std::string("ServiceError"));
    // After a social sign-in the read names that sign-in's player; after a guest sign-in, none.
    FacebookManager* social = engine::FindObjectOfType<FacebookManager>();
    client->GetUserData(
        social ? social->PlayFabId : "", {key}, this,
        [key, onComplete, onFail](const backend::UserDataResult& result) {
            // A key stored with an empty value is still found and goes to onComplete; only an
            // absent key gives "NoData".
            auto it = result.Data.find(key);
            if (it == result.Data.end()) return Run(onFail, std::string("NoData"));
            Run(onComplete, it->second.Value);
        },
        [this, onFail](const backend::Error& e) {
            NoteFailure(e);
            Run(onFail, std::string("ServiceError"));
        });
}

void StatsDataController::SetPlayerData(const std::string& key, const std::string& text, Action onComplete, Action onFail) {
    SetPlayerData(std::map<std::string, std::string>{{key, text}}, std::move(onComplete), std::move(onFail));
}

void StatsDataController::SetPlayerData(const std::map<std::string, std::string>& values, Action onComplete, Action onFail) {
    Log("PlayFab: Updating Player Data..");
    auto client = Backend();
    if (!client) return Run(onFail);
    client->UpdateUserData(
        values, "", this,
        [onComplete](int64_t) {
            Run(onComplete);
            Log("PlayFab: Successfully updated Player Data");
        },
        [this, onFail](const backend::Error& e) {
            NoteFailure(e);
            Run(onFail);
            Log("PlayFab: Got error setting Player Data");
            Log(e.Report());
            OnActionFail();
        });
}

void StatsDataController::OnActionFail() {}

void StatsDataController::NoteFailure(const backend::Error& e) {
    if (SessionRefused(e)) m_sessionRefused = true;
}

void StatsDataController::GetDailyOnlineTimeOnServer(std::function<void(int)> onComplete, Action onFail) {
    // Each caller is queued first, and only the one that finds the queue otherwise empty starts
    // the requests. With two calls in a row, the first makes the size 1 and starts, the second
    // makes it 2 and waits.
    m_dayCheckWaiters.push_back({std::move(onComplete), std::move(onFail)});
    if (m_dayCheckWaiters.size() > 1) return;
    GetDateTime(
        [this](const engine::DateTime&) {
            serverTimeStr = backend::OnlineTimeText(serverTime);
            GetPlayerData(
                KEYONLINETIME, [this](const std::string& stored) { CheckStoredDay(stored); },
                [this](const std::string& reason) {
                    // Only a missing record is stamped here. After a failed read the record may
                    // well exist, and stamping it would overwrite its day and count.
                    if (reason != "NoData") return FinishDayCheck(false);
                    SetDailyOnlineTimeOnServer(0, [this] { FinishDayCheck(true); }, [this] { FinishDayCheck(false); });
                });
        },
        [this] { FinishDayCheck(false); });
}

void StatsDataController::CheckStoredDay(const std::string& stored) {
    std::optional<backend::OnlineTimeRecord> record = backend::ReadOnlineTime(stored);
    engine::DateTime saved;
    // A record that cannot be read, or has no date, would hold the day for good: it is stamped afresh.
    if (!record || !backend::ParseOnlineTimeText(record->LastDateTimeSaved, saved)) {
        Log("onlineTime record unreadable; stamped again");
        SetDailyOnlineTimeOnServer(0, [this] { FinishDayCheck(true); }, [this] { FinishDayCheck(false); });
        return;
    }
    // Kept before the dates are compared, so that on the same day the waiters get the stored
    // count.
    onlineTime = {record->LastDateTimeSaved, record->DailyOnlineTime};
    Log("onlineTime.LastDateTimeSaved: " + onlineTime.LastDateTimeSaved);
    // The calendar date counts, not the elapsed hours: saved at 23:59 and checked two minutes
    // later at 00:01 is another day, while 00:01 and 23:59 of one date are the same day.
    if (saved.Date() == serverTime.Date()) return FinishDayCheck(true);
    StartNewServiceDay();
}

void StatsDataController::StartNewServiceDay() {
    auto client = Backend();
    if (!client) return FinishDayCheck(false);
    // The server re-checks the day and stamps the record and resets the budget together, so of two
    // checks that both saw the old day only one resets.
    client->ExecuteCloudScript(
        backend::fn::StartServiceDay, json::object(), this,
        [this](const json& result) {
            // This call began no new day, so the device-side resets are left out, yet the check
            // itself has succeeded.
            if (!result.value("NewDay", false)) return FinishDayCheck(true);
            if (Stamp(result, onlineTime)) Log("onlineTime.LastDateTimeSaved: " + onlineTime.LastDateTimeSaved);
            Log("NewDayy");
            // Cleared before CalculateCurrencyByVıp, which asks for a refill only while this value
            // is 0.
            engine::PlayerPrefs::SetInt(VIP::DAILY_RATE_COUNT, 0);
            if (VIP* wallet = engine::FindObjectOfType<VIP>()) {
                Log("DailyTokenSuccesful");
                wallet->DailyRate = 0;
                wallet->CalculateCurrencyByVıp(false, [] { Log("Succesful"); });
            }
            DeleteGameData();
            FinishDayCheck(true);
        },
        [this](const backend::Error& e) {
            NoteFailure(e);
            Log("PlayFab: Got error setting Player Data");
            Log(e.Report());
            FinishDayCheck(false);
        });
}

void StatsDataController::FinishDayCheck(bool ok) {
    std::vector<DayCheckWaiter> waiters;
    // The queue is emptied before the callbacks run. A callback that asks for another check then
    // finds an empty queue and starts one, instead of waiting on a check that is over or changing
    // the vector under this loop.
    waiters.swap(m_dayCheckWaiters);
    for (const DayCheckWaiter& w : waiters) {
        if (ok) {
            Run(w.onComplete, static_cast<int>(onlineTime.DailyOnlineTime));
        } else {
            Run(w.onFail);
        }
    }
}

// Reads the record text that the server puts in its answer. On false `out` is unchanged, and the
// callers go on with the record they had.
bool StatsDataController::Stamp(const json& result, OnlineTime& out) {
    auto text = result.find("OnlineTime");
    if (text == result.end() || !text->is_string()) return false;
    std::optional<backend::OnlineTimeRecord> record = backend::ReadOnlineTime(text->get<std::string>());
    if (!record) return false;
    out = {record->LastDateTimeSaved, record->DailyOnlineTime};
    return true;
}

void StatsDataController::SetDailyOnlineTimeOnServer(int count, Action onComplete, Action onFail) {
    auto client = Backend();
    if (!client) return Run(onFail);
    client->ExecuteCloudScript(
        backend::fn::StampOnlineTime, {{"count", count}}, this,
        [this, onComplete](const json& result) {
            // The record is taken over before onComplete, because FinishDayCheck hands its count
            // to the waiters.
            if (Stamp(result, onlineTime)) Log("onlineTime.LastDateTimeSaved: " + onlineTime.LastDateTimeSaved);
            Run(onComplete);
        },
        [this, onFail](const backend::Error& e) {
            NoteFailure(e);
            Log("PlayFab: Got error setting Player Data");
            Log(e.Report());
            OnActionFail();
            Run(onFail);
        });
}

void StatsDataController::DeleteGameData() {
    // Just the keys listed in `data` are removed; a device key that is not listed survives the new
    // day.
    for (const std::string& key : data) {
        engine::PlayerPrefs::DeleteKey(key);
        Log("Data DELETE " + key);
    }
}
