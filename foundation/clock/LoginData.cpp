/*
 * Keeps a seven-step sign-in streak in PlayerPrefs as three values: a count, the date of the last
 * counted day, and a list of seven slots. Initialize hands a returning user's start to
 * RunSerialDay, which asks GetSerialStatus how the stored date relates to now and then extends the
 * streak, restarts it or leaves it alone. The object itself holds no copy of the record, so each
 * getter reads the store again and a change is seen by the next call.
 */
#include "foundation/clock/LoginData.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/text/format.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/profile/StoredValues.h"

using engine::PlayerPrefs;

LoginData& LoginData::GetInstance() {
    if (!m_instance) m_instance = new LoginData();
    return *m_instance;
}

void LoginData::Initialize() {
    if (GM::GetInstance().IsNewUser()) return;
    GetInstance().RunSerialDay();
}

int LoginData::GetSerialStatus() const {
    // A count of 0 settles the answer before the date is looked at, so a first run needs no stored
    // date.
    if (GetSerialLoginCount() == 0) return 1;
    std::string last = PlayerPrefs::GetString(Constant::LOCAL_LASTLOGIN, "-1");
    engine::DateTime date;
    if (last != "-1" && !engine::ParseDate(last, date)) {
        // Read as today it would hold the streak on "already counted" for good: start it again.
        engine::Debug::LogWarning(std::string("malformed stored date, streak starts again: ") + Constant::LOCAL_LASTLOGIN);
        return -1;
    }
    // A gap of two or more days ends in -1, and so does a negative one after the device clock is
    // set back.
    int days = (engine::Clock::Get().Now() - GetLastLoginTime()).Days();
    if (days == 1) return 1;
    if (days == 0) return 0;
    return -1;
}

// Status 0 matches neither branch, so a second start on the same day writes nothing.
void LoginData::RunSerialDay() {
    int status = GetSerialStatus();
    int count = GetSerialLoginCount();
    if (status == 1) {
        std::array<int, 7> data = GetSignInData();
        // A slot still at 1 holds the streak: neither count nor date is saved. With count 3 and
        // slot 3 still at 1 a day later, nothing changes; if the date is still the same one day
        // after that, the gap is 2 and the streak restarts at 1.
        if (std::find(data.begin(), data.end(), 1) != data.end()) return;
        count += 1;
        // After day 7 the count would be 8, so the slots are cleared and a new round begins at 1.
        // The clearing has to come before SetSignInData below, or it would wipe the slot just set.
        if (count > 7) {
            ResetSignData();
            count = 1;
        }
        SetSerialLoginCount(count);
        SaveLastLoginTime();
        SetSignInData(count, 1);
    } else if (status == -1) {
        ResetSignData();
        SetSerialLoginCount(1);
        SaveLastLoginTime();
        SetSignInData(1, 1);
    }
}

std::array<int, 7> LoginData::GetSignInData() const {
    std::array<int, 7> data{};
    std::string text = PlayerPrefs::GetString(Constant::LOCAL_SIGNINDATA, "-1");
    if (text == "-1") return data;
    std::vector<int> values;
    // A list shorter than seven is dropped whole and read as zeros; a longer one is accepted and
    // cut to its first seven values.
    if (!StoredValues::ParseIntList(text, values) || values.size() < 7) {
        engine::Debug::LogWarning(std::string("malformed stored list, read as default: ") + Constant::LOCAL_SIGNINDATA);
        return data;
    }
    std::copy_n(values.begin(), 7, data.begin());
    return data;
}

void LoginData::StoreSignInData(const std::array<int, 7>& data) {
    PlayerPrefs::SetString(Constant::LOCAL_SIGNINDATA, StoredValues::JoinInts({data.begin(), data.end()}, 7));
}

void LoginData::SetSignInData(int id, int value) {
    // Ids count from 1, so id 1 is slot 0 and id 7 is slot 6; 0 or 8 is ignored and nothing is
    // stored.
    if (id < 1 || id > 7) return;
    std::array<int, 7> data = GetSignInData();
    data[id - 1] = value;
    StoreSignInData(data);
}

void LoginData::ResetSignData() { StoreSignInData({}); }

int LoginData::GetSerialLoginCount() const { return StoredValues::ReadInt(Constant::LOCAL_SERIALLOGIN, 0, 0, 7); }
void LoginData::SetSerialLoginCount(int value) { PlayerPrefs::SetInt(Constant::LOCAL_SERIALLOGIN, value); }

engine::DateTime LoginData::GetLastLoginTime() const {
    return StoredValues::ReadDate(Constant::LOCAL_LASTLOGIN, PlayerPrefs::GetString(Constant::LOCAL_LASTLOGIN, "-1"));
}

void LoginData::SaveLastLoginTime() {
    PlayerPrefs::SetString(Constant::LOCAL_LASTLOGIN, engine::FormatDate(engine::Clock::Get().Now()));
}
