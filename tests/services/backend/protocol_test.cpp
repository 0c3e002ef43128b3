/*
 * Pins down the text forms the backend protocol reads and writes: amounts, online-time records,
 * ISO times and error reports. Writers are compared with exact strings, and readers are given both
 * good forms and near misses they must refuse. The functions under test are called directly, so no
 * server or client is running.
 */
#include <gmock/gmock.h>

#include "services/backend/protocol.h"

namespace backend {
namespace {

TEST(NumberTextTest, StoredFormsReadAndAmountsWriteExactly) {
    struct Case {
        const char* text;
        std::optional<int64_t> amount;
    };
    // A fraction is rounded, 12.5 to 13, and an exponent is worked out: 1.234568E+07 is 1.234568
    // times 10,000,000, or 12345680. 9007199254740993 is 2^53 + 1; read through a double it would
    // come back as ...992. The refused forms give no amount at all, not zero, even 1e400, which is
    // too large for a double.
    for (const Case& c : std::vector<Case>{{"2500", 2500},
                                           {"-50", -50},
                                           {"+7", 7},
                                           {"12.5", 13},
                                           {"1.234568E+07", 12345680},
                                           {"1E+09", 1000000000},
                                           {"9007199254740993", 9007199254740993},  // beyond a double's integers
                                           {"", std::nullopt},
                                           {"12,5", std::nullopt},
                                           {"0x10", std::nullopt},
                                           {"nan", std::nullopt},
                                           {"1e400", std::nullopt},
                                           {" 5", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadAmountText(c.text), c.amount);
    }
    // Written as plain digits: an exponent form with six decimals would turn 12345678 into
    // 12345680.
    EXPECT_EQ(AmountText(12345678), "12345678");
    EXPECT_EQ(AmountText(-50), "-50");
}

TEST(OnlineTimeTest, RecordKeepsItsMemberOrderAndDateForm) {
    OnlineTimeRecord record{OnlineTimeText(engine::DateTime::Make(2026, 12, 18, 0, 0, 5)), 0};
    // The whole string is compared, so the order of the members counts when writing. The record
    // read below has them the other way round, so reading must not depend on it.
    EXPECT_EQ(WriteOnlineTime(record), R"({"LastDateTimeSaved":"12/18/2026 00:00:05","DailyOnlineTime":0})");
    auto read = ReadOnlineTime(R"({"DailyOnlineTime":3,"LastDateTimeSaved":"01/02/2027 13:04:05"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DailyOnlineTime, 3);
    engine::DateTime date;
    ASSERT_TRUE(ParseOnlineTimeText(read->LastDateTimeSaved, date));
    // The month comes first: 01/02/2027 is the second of January.
    EXPECT_EQ(date, engine::DateTime::Make(2027, 1, 2, 13, 4, 5));
    // Besides texts that are no JSON object, this refuses a number as the date, a fraction as the
    // time and a record without its second member.
    for (const char* bad : {"", "nope", "[]", R"({"LastDateTimeSaved":5,"DailyOnlineTime":0})",
                            R"({"LastDateTimeSaved":"x","DailyOnlineTime":1.5})", R"({"LastDateTimeSaved":"x"})"})
        EXPECT_FALSE(ReadOnlineTime(bad)) << bad;
    // The form alone is not enough: month 13, the 30th of February and hour 24 are refused as
    // well.
    for (const char* bad : {"", "13/01/2026 00:00:00", "02/30/2026 00:00:00", "12/18/2026 24:00:00", "12-18-2026 00:00:00"})
        EXPECT_FALSE(ParseOnlineTimeText(bad, date)) << bad;
}

TEST(IsoTimeTest, ServiceTimeRoundTrips) {
    // A quarter of a second is exact in binary, so the three digits .250 and the comparison after
    // the round trip do not hang on rounding.
    engine::DateTime t = engine::DateTime::Make(2026, 12, 26, 15, 0, 0).AddSeconds(0.25);
    EXPECT_EQ(IsoTime(t), "2026-12-26T15:00:00.250Z");
    engine::DateTime back;
    ASSERT_TRUE(ParseIsoTime(IsoTime(t), back));
    EXPECT_EQ(back, t);
    EXPECT_TRUE(ParseIsoTime("2026-12-26T15:00:00Z", back));
    EXPECT_FALSE(ParseIsoTime("2026-12-26 15:00:00", back));
    // The fraction may be left out, but if it is there it must be digits.
    EXPECT_FALSE(ParseIsoTime("2026-12-26T15:00:00.x5Z", back));
}

TEST(ErrorReportTest, NamesTheErrorAndNothingElse) {
    Error e{401, "Unauthorized", "NotAuthenticated", 1074, "the session ticket is unknown or has expired"};
    // "Unauthorized" and 1074 are in the error but not in its report, which has only the name, the
    // status and the message.
    EXPECT_EQ(e.Report(), "NotAuthenticated (401): the session ticket is unknown or has expired");
}

}  // namespace
}  // namespace backend
