/*
 * Covers calendar arithmetic, the replaceable clock, seeded random numbers and the time values
 * written by each Step. The date tests build values from calendar fields and compare fields or
 * differences, with dates on both sides of 1970. Clock and Random hold global state, so their
 * tests set it explicitly before relying on it.
 */
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "engine/core/time.h"

namespace engine::test {
namespace {

TEST(DateTimeTest, CalendarFieldsRoundTripAcrossLeapYearsAndEras) {
    // dayOfWeek counts from Sunday as 0, so 1 January 1970, a Thursday, is 4.
    struct Case {
        int y, m, d, hh, mm, ss, dayOfWeek;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 4},     {2024, 2, 29, 23, 59, 59, 4}, {2000, 2, 29, 12, 0, 0, 2},
        {1969, 12, 31, 23, 0, 1, 3},  {1900, 3, 1, 0, 0, 0, 4},     {2023, 12, 31, 6, 30, 0, 0},
        {2100, 2, 28, 1, 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        DateTime t;
        ASSERT_TRUE(DateTime::TryMake(c.y, c.m, c.d, t, c.hh, c.mm, c.ss));
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.hh);
        EXPECT_EQ(t.Minute(), c.mm);
        EXPECT_EQ(t.Second(), c.ss);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
        // Dropping the time of day has to round down, also before 1970. For 1969-12-31 23:00:01,
        // rounding toward zero would give 1 January 1970.
        EXPECT_EQ(t.Date(), DateTime::Make(c.y, c.m, c.d));
    }
}

TEST(DateTimeTest, TryMakeRejectsImpossibleDates) {
    DateTime t = DateTime::Make(2020, 5, 5);
    // A refused date must leave the output argument as it was; the last check compares against
    // this copy.
    const DateTime before = t;
    EXPECT_FALSE(DateTime::TryMake(2023, 2, 29, t));
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000 in the test
    // above.
    EXPECT_FALSE(DateTime::TryMake(1900, 2, 29, t));
    EXPECT_FALSE(DateTime::TryMake(2023, 4, 31, t));
    EXPECT_FALSE(DateTime::TryMake(2023, 13, 1, t));
    EXPECT_FALSE(DateTime::TryMake(2023, 0, 1, t));
    EXPECT_FALSE(DateTime::TryMake(2023, 1, 0, t));
    EXPECT_FALSE(DateTime::TryMake(2023, 1, 1, t, 24));
    EXPECT_EQ(t, before);
}

TEST(DateTimeTest, ArithmeticCrossesMonthsYearsAndGoesBackward) {
    EXPECT_EQ(DateTime::Make(2023, 12, 31, 23).AddDays(1), DateTime::Make(2024, 1, 1, 23));
    EXPECT_EQ(DateTime::Make(2024, 2, 28).AddDays(1), DateTime::Make(2024, 2, 29));
    EXPECT_EQ(DateTime::Make(2023, 2, 28).AddDays(1), DateTime::Make(2023, 3, 1));
    EXPECT_EQ(DateTime::Make(1970, 1, 1).AddSeconds(-1), DateTime::Make(1969, 12, 31, 23, 59, 59));

    // From 27 February 18:00 to 1 March 06:00 is two days and twelve hours, because 2024 has a 29
    // February.
    const TimeSpan forward = DateTime::Make(2024, 3, 1, 6) - DateTime::Make(2024, 2, 27, 18);
    EXPECT_EQ(forward.Days(), 2);
    EXPECT_EQ(forward.Hours(), 12);
    EXPECT_DOUBLE_EQ(forward.TotalDays(), 2.5);
    const TimeSpan backward = DateTime::Make(2024, 2, 27, 18) - DateTime::Make(2024, 3, 1, 6);
    EXPECT_EQ(backward.Days(), -2);  // truncated toward zero
    EXPECT_DOUBLE_EQ(backward.TotalDays(), -2.5);
    EXPECT_EQ(DateTime::Make(1969, 12, 31, 12).Date(), DateTime::Make(1969, 12, 31));
}

TEST(ClockTest, FakeClockReplacesAndNullRestoresTheSystemClock) {
    // The second argument is the zone offset in minutes: 12:00 local time less 120 minutes is
    // 10:00 UTC.
    auto fake = std::make_shared<FakeClock>(DateTime::Make(2024, 6, 1, 12), 120);
    Clock::Set(fake);
    EXPECT_EQ(Clock::Get().Now(), DateTime::Make(2024, 6, 1, 12));
    EXPECT_EQ(Clock::Get().UtcNow(), DateTime::Make(2024, 6, 1, 10));
    Clock::Set(nullptr);
    EXPECT_GT(Clock::Get().UtcNow().Year(), 2020);
    // Local and UTC differ by the zone offset, never by more than a day.
    EXPECT_LE(std::abs((Clock::Get().Now() - Clock::Get().UtcNow()).TotalHours()), 14.5);
}

TEST(RandomTest, RangesStayInBoundsAndSeedingRepeats) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        // The integer range excludes its upper bound, while the float range below may return it.
        ASSERT_LT(v, 7);
        first.push_back(v);
        const float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives the first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
    Random::InitState(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Random::Range(3, 7), first[static_cast<size_t>(i)]);
        // The result is not needed, but the draw is: the first pass took one integer and one float
        // per round, and skipping the float would shift the sequence.
        Random::Range(-1.f, 1.f);
    }
}

TEST_F(CoreTest, StepWritesFrameTimeAndRejectsBadDeltas) {
    // Two steps of 0.1 s at half speed add 0.05 s each to scaled time, giving 0.1, while the
    // unscaled clocks reach 0.2.
    Time::timeScale = 0.5f;
    Runtime::Get().Step(0.1f);
    Runtime::Get().Step(0.1f);
    EXPECT_EQ(Time::frameCount, 2);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(Time::time, 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledTime, 0.2f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup, 0.2f);
    // A negative delta is logged and counts as zero, so the clocks stay where they were.
    Runtime::Get().Step(-1.f);
    EXPECT_EQ(Time::deltaTime, 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledTime, 0.2f);
    EXPECT_TRUE(Logged("bad frame time"));
}

}  // namespace
}  // namespace engine::test
