/*
 * Runs a named server function on one player's stored values. RunServerFunction finds the handler
 * in a table and packs store, player, parameters, service time and facts into a Call; the handler
 * then reads and writes through the Call's helpers, which turn stored text into numbers and back.
 * Bad input or bad stored data is thrown as Refused and becomes the outcome's error fields, while
 * an ordinary "no", such as a spent budget, is a normal result with a Reason. Handlers finish
 * their checks and sums before the first write, so a Refused leaves the stored values as they
 * were.
 */
#include "services/backend/economy.h"

#include <functional>
#include <map>

#include "services/backend/protocol.h"

namespace backend {

namespace {

// Refusals of one call: bad input or bad stored data, reported to the caller as the script's error.
struct Refused {
    std::string name;
    std::string message;
};

// Mostly references, so a Call must not outlive the RunServerFunction call that built it. The one
// `now` serves both the write times and the online-time stamp, so they agree within a call.
struct Call {
    StandInStore& store;
    const std::string& player;
    const nlohmann::json& parameters;
    engine::DateTime now;
    const ServerFacts& facts;

    int64_t NowMs() const { return now.UnixMilliseconds(); }

    // An absent key reads as 0; a stored text that is no number refuses the call.
    int64_t Amount(const std::string& key) const {
        std::optional<StoredValue> stored = store.UserValue(player, key);
        if (!stored) return 0;
        std::optional<int64_t> amount = ReadAmountText(stored->value);
        if (!amount) throw Refused{"InvalidStoredValue", "the stored " + key + " is not a number"};
        return *amount;
    }
    // More lenient than Amount: an unreadable level counts as 0 instead of refusing the call. A
    // stored "7" parses to -1 and so reads as level 0, which earns nothing.
    int Level() const {
        std::optional<StoredValue> stored = store.UserValue(player, "VIP");
        if (!stored) return 0;
        int level = ParseLevel(stored->value);
        return level < 0 ? 0 : level;
    }
    // Keeps the permission the key was written with; new keys get the service default.
    void Put(const std::string& key, const std::string& value, const char* permission = nullptr) const {
        // A permission passed in replaces the stored one, as InitAccount and SetVIP do with
        // "Public". PutAmount passes none, so changing a balance never changes who may read it.
        std::string p = permission ? permission : "Private";
        if (!permission)
            if (std::optional<StoredValue> stored = store.UserValue(player, key)) p = stored->permission;
        store.PutUserValue(player, key, value, p, NowMs());
    }
    void PutAmount(const std::string& key, int64_t amount) const { Put(key, AmountText(amount)); }

    // Accepts JSON integers only: 3.0 and "3" are refused along with a missing key. Both bounds
    // are inclusive.
    int64_t Integer(const char* name, int64_t min, int64_t max) const {
        auto it = parameters.find(name);
        if (it == parameters.end() || !it->is_number_integer())
            throw Refused{"InvalidParams", std::string(name) + " must be a whole number"};
        // An unsigned value above INT64_MAX would turn negative in the conversion, so it is capped
        // first. Without this 18446744073709551615 would read as -1, which StampOnlineTime accepts
        // as "keep the count"; capped, it fails that function's upper bound.
        int64_t value = it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX ? INT64_MAX : it->get<int64_t>();
        if (value < min || value > max)
            throw Refused{"InvalidParams", std::string(name) + " must be from " + std::to_string(min) + " to " +
                                               std::to_string(max)};
        return value;
    }
    bool Flag(const char* name) const {
        auto it = parameters.find(name);
        if (it == parameters.end() || !it->is_boolean()) throw Refused{"InvalidParams", std::string(name) + " must be true or false"};
        return it->get<bool>();
    }
    // A missing record, malformed JSON and an unreadable date all give nullopt. StampOnlineTime
    // then begins a fresh record, while StartServiceDay leaves the store alone.
    std::optional<OnlineTimeRecord> StoredOnlineTime() const {
        std::optional<StoredValue> stored = store.UserValue(player, "OnlineTime");
        if (!stored) return std::nullopt;
        std::optional<OnlineTimeRecord> record = ReadOnlineTime(stored->value);
        engine::DateTime date;
        if (!record || !ParseOnlineTimeText(record->LastDateTimeSaved, date)) return std::nullopt;
        return record;
    }
    // Works on its own copy of the record and overwrites whatever date it held with the service
    // time. The returned text is exactly what was stored, so a caller can hand it on without
    // another read.
    std::string Stamp(OnlineTimeRecord record) const {
        record.LastDateTimeSaved = OnlineTimeText(now);
        std::string text = WriteOnlineTime(record);
        Put("OnlineTime", text);
        return text;
    }
};

// Sums stay far inside 64 bits; beyond that a change is refused rather than wrapped.
int64_t Add(int64_t a, int64_t b) {
    int64_t sum = 0;
    // The builtin returns true on overflow, and throwing here comes before any write of the
    // calling handler.
    if (__builtin_add_overflow(a, b, &sum)) throw Refused{"InvalidStoredValue", "the amount is out of range"};
    return sum;
}

// Can be repeated: a key that already has a value is skipped, so a second run resets no balance
// and returns an empty list. "Public" is named because Put would otherwise make a new key
// "Private".
nlohmann::json InitAccount(const Call& c) {
    nlohmann::json created = nlohmann::json::array();
    for (const char* key : {"VIP", "YUX", "VADAZAZO", "DailyToken"}) {
        if (c.store.UserValue(c.player, key)) continue;
        c.Put(key, "0", "Public");
        created.push_back(key);
    }
    return {{"Created", created}};
}

// The wallet's level replaces the requested one in both directions. Asking for 5 with a wallet
// that earns 2 stores "2" and answers VIP "2" with Requested 5.
nlohmann::json SetVIP(const Call& c) {
    int64_t requested = c.Integer("level", 0, 5);
    int64_t level = requested;
    // Level 0 needs no proof; any other level is the one the wallet's balance earns.
    if (requested >= 1) {
        if (!c.facts.walletLevel) throw Refused{"WalletNotVerified", c.facts.walletProblem};
        level = *c.facts.walletLevel;
    }
    c.Put("VIP", std::to_string(level), "Public");
    return {{"VIP", std::to_string(level)}, {"Requested", requested}};
}

nlohmann::json AddVIPBonus(const Call& c) {
    int64_t bonus = VipBonus(static_cast<int>(c.Integer("level", 0, 5)));
    int64_t yux = c.Amount("YUX");
    // A zero bonus writes nothing, so an absent YUX stays absent although the answer shows it as
    // "0".
    if (bonus > 0) {
        yux = Add(yux, bonus);
        c.PutAmount("YUX", yux);
    }
    return {{"YUX", AmountText(yux)}, {"Bonus", bonus}};
}

// Pays the stored level's amount out of the DailyToken budget. At level 5 with a budget of 100,
// the balance gains 30000 and the budget ends at -29900, so the next call stops at the limit.
// RefillDailyToken does not lift a negative budget unless newVIP is set; StartServiceDay brings it
// back to 0.
nlohmann::json CreditToken(const Call& c) {
    int level = c.Level();
    int64_t amount = VipCredit(level);
    int64_t budget = c.Amount("DailyToken");
    int64_t balance = c.Amount("VADAZAZO");
    nlohmann::json result = {{"Level", level}, {"Amount", amount}};
    // Checked before the budget, so a player without a level gets NoLevel even when the budget is
    // empty too.
    if (amount == 0) {
        result.update({{"Credited", false}, {"Reason", reason::NoLevel}});
    } else if (budget <= 0) {
        result.update({{"Credited", false}, {"Reason", reason::Limit}});
    } else {
        // The whole amount while any budget is left, so the budget may end below 0.
        balance = Add(balance, amount);
        // Both sums are done before either is stored; an overflow here must not leave the balance
        // raised with the budget untouched.
        budget = Add(budget, -amount);
        c.PutAmount("VADAZAZO", balance);
        c.PutAmount("DailyToken", budget);
        result["Credited"] = true;
    }
    result.update({{"VADAZAZO", AmountText(balance)}, {"DailyToken", AmountText(budget)}});
    return result;
}

// Takes the amount from the balance, unless it is below 0, beyond the balance, or `refusal` names why not.
nlohmann::json Debit(const Call& c, const std::function<const char*(int64_t amount)>& refusal) {
    // The full range is let through so that a negative amount ends in the BadAmount reason instead
    // of an InvalidParams error.
    int64_t amount = c.Integer("amount", INT64_MIN, INT64_MAX);
    int64_t balance = c.Amount("VADAZAZO");
    nlohmann::json result = {{"Amount", amount}};
    // The order matters: `refusal` is asked only once the amount is known to lie between 0 and the
    // balance, so callbacks need not check that again. It also means the subtraction below cannot
    // overflow or go under 0.
    if (const char* refused = amount < 0 ? reason::BadAmount : amount > balance ? reason::NotEnough : refusal(amount)) {
        result.update({{"Debited", false}, {"Reason", refused}});
    } else {
        balance -= amount;
        c.PutAmount("VADAZAZO", balance);
        result["Debited"] = true;
    }
    result["VADAZAZO"] = AmountText(balance);
    return result;
}

nlohmann::json DebitToken(const Call& c) {
    return Debit(c, [](int64_t) -> const char* { return nullptr; });
}

// A withdrawal also keeps to the title's smallest amount.
nlohmann::json DebitWithdrawal(const Call& c) {
    std::map<std::string, std::string> title = c.store.TitleData();
    // Despite its name, this title value is used as a lower bound. With "100" stored, 99 is
    // refused as BelowMinimum and 100 passes.
    auto minimumText = title.find("maxwithdrawnamount");
    std::optional<int64_t> minimum = minimumText != title.end() ? ReadAmountText(minimumText->second) : std::nullopt;
    return Debit(c, [&](int64_t amount) -> const char* {
        // A missing or unreadable title value blocks withdrawals rather than letting them through
        // without a minimum.
        if (!minimum) return reason::NoMinimum;
        return amount < *minimum ? reason::BelowMinimum : nullptr;
    });
}

// The lower bound of 0 keeps a refund from working as a debit, and Add refuses a sum past 64 bits
// before anything is written.
nlohmann::json RefundWithdrawal(const Call& c) {
    int64_t balance = Add(c.Amount("VADAZAZO"), c.Integer("amount", 0, INT64_MAX));
    c.PutAmount("VADAZAZO", balance);
    return {{"Refunded", true}, {"VADAZAZO", AmountText(balance)}};
}

nlohmann::json RefillDailyToken(const Call& c) {
    bool newVIP = c.Flag("newVIP");
    int64_t budget = c.Amount("DailyToken");
    int level = c.Level();
    nlohmann::json result = {{"Level", level}};
    bool refilled = false;
    // An absent budget reads as 0 and so qualifies. A budget that is not 0, whether positive or
    // overdrawn, is blocked unless newVIP is true.
    if (budget == 0 || newVIP) {
        std::map<std::string, std::string> title = c.store.TitleData();
        auto it = title.find("VIP" + std::to_string(level));
        // The grant replaces the budget instead of adding to it: with 40 left, newVIP set and
        // "VIP2" at 900, a level 2 player ends with 900. Level 0 or a missing or unreadable title
        // value gives Refilled false without a Reason.
        std::optional<int64_t> grant = level >= 1 && it != title.end() ? ReadAmountText(it->second) : std::nullopt;
        if (grant) {
            budget = *grant;
            c.PutAmount("DailyToken", budget);
            refilled = true;
        }
    } else {
        result["Reason"] = reason::Blocked;
    }
    result.update({{"Refilled", refilled}, {"DailyToken", AmountText(budget)}});
    return result;
}

nlohmann::json StampOnlineTime(const Call& c) {
    // -1 keeps the stored count and only renews the date. The upper bound makes the cast to 32
    // bits lossless.
    int64_t count = c.Integer("count", -1, INT32_MAX);
    OnlineTimeRecord record = c.StoredOnlineTime().value_or(OnlineTimeRecord{});
    if (count != -1) record.DailyOnlineTime = static_cast<int32_t>(count);
    return {{"OnlineTime", c.Stamp(record)}};
}

nlohmann::json StartServiceDay(const Call& c) {
    std::optional<OnlineTimeRecord> record = c.StoredOnlineTime();
    engine::DateTime saved;
    // Any different calendar date counts as a new day, not only a later one. A player without a
    // readable record gets SameDay and nothing is written. Parsing again is needed to fill
    // `saved`, since StoredOnlineTime returns only the text.
    if (!record || !ParseOnlineTimeText(record->LastDateTimeSaved, saved) || saved.Date() == c.now.Date())
        return {{"NewDay", false}, {"Reason", reason::SameDay}};
    // The stamp and the budget reset go together, so a second pass of the same day finds the new stamp.
    record->DailyOnlineTime = 0;
    std::string text = c.Stamp(*record);
    // Goes to 0 rather than to the level's grant, because 0 is the value that lets
    // RefillDailyToken pay out.
    c.PutAmount("DailyToken", 0);
    return {{"NewDay", true}, {"OnlineTime", text}};
}

}  // namespace

// Lets a caller fetch the wallet level before the transaction. Level 0 needs no proof, and levels
// outside 0 to 5 are refused by SetVIP anyway, so neither is worth a lookup.
bool NeedsWalletLevel(const std::string& name, const nlohmann::json& parameters) {
    if (name != fn::SetVIP || !parameters.is_object()) return false;
    auto level = parameters.find("level");
    return level != parameters.end() && level->is_number_integer() && level->get<int64_t>() >= 1 && level->get<int64_t>() <= 5;
}

FunctionOutcome RunServerFunction(StandInStore& store, const std::string& playerId, const std::string& name,
                                  const nlohmann::json& parameters, const engine::DateTime& now, Caller caller,
                                  const ServerFacts& facts) {
    static const std::map<std::string, std::function<nlohmann::json(const Call&)>> kFunctions = {
        {fn::InitAccount, InitAccount},         {fn::SetVIP, SetVIP},
        {fn::AddVIPBonus, AddVIPBonus},         {fn::CreditToken, CreditToken},
        {fn::DebitToken, DebitToken},           {fn::RefillDailyToken, RefillDailyToken},
        {fn::StampOnlineTime, StampOnlineTime}, {fn::StartServiceDay, StartServiceDay},
        {fn::DebitWithdrawal, DebitWithdrawal}, {fn::RefundWithdrawal, RefundWithdrawal},
    };
    FunctionOutcome outcome;
    auto it = kFunctions.find(name);
    if (it != kFunctions.end() && IsOperatorsFunction(name) && caller != Caller::Operators) {
        outcome.errorName = "NotAuthorized";
        outcome.errorMessage = "the function is kept for the operators' server";
        return outcome;
    }
    if (it == kFunctions.end()) {
        outcome.errorName = "CloudScriptNotFound";
        outcome.errorMessage = "no server function of that name";
        return outcome;
    }
    // Stands in for null parameters. It is static because Call keeps a reference, which would
    // dangle if bound to a temporary.
    static const nlohmann::json kNoParameters = nlohmann::json::object();
    if (!parameters.is_null() && !parameters.is_object()) {
        outcome.errorName = "InvalidParams";
        outcome.errorMessage = "FunctionParameter must be an object";
        return outcome;
    }
    // Only Refused is turned into an outcome; any other exception passes through to the caller.
    try {
        outcome.result = it->second(Call{store, playerId, parameters.is_null() ? kNoParameters : parameters, now, facts});
    } catch (const Refused& refused) {
        outcome.errorName = refused.name;
        outcome.errorMessage = refused.message;
    }
    return outcome;
}

}  // namespace backend
