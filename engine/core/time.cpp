/*
 * Turns a millisecond count into calendar fields and back, and supplies the replaceable clock and
 * the shared random engine. DateTime stores just the count: TryMake checks the fields and goes
 * through DaysFromCivil, while the date getters go back through CivilFromDays. Floor division
 * throughout keeps moments before 1970 correct. All draws come from one engine, so their order
 * decides the sequence after a seed.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Integer division truncates toward zero, so one is subtracted when a remainder exists and the
// signs differ. For -1 ms and a day's length this gives day -1, and FloorMod gives 86399999, the
// last millisecond of 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 in the proleptic Gregorian calendar; eras of 400 years keep it exact.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // The 153/5 term yields the days before each month counted from March: 0, 31, 61 and so on.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01, era 4 and day 135080 within it make 719468, so the
    // result is 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. Day 0 has doe 135080, so (135080 - 92 + 3) /
    // 365 gives 369, which leads back to 1970-01-01.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    // The month must be 1 to 12; TryMake tests that first and stops before calling here.
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

class SystemClock final : public Clock {
public:
    DateTime Now() const override {
        const int64_t utc = UtcMilliseconds();
        std::time_t seconds = static_cast<std::time_t>(FloorDiv(utc, 1000));
        std::tm local{};
        localtime_r(&seconds, &local);
        // The local fields are encoded as if they were UTC, so the getters return wall-clock
        // values without knowing a zone.
        const int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        const int64_t secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        // std::tm carries no milliseconds, so they are taken from the UTC reading.
        return DateTime::FromUnixMilliseconds((days * 86400 + secondOfDay) * 1000 + FloorMod(utc, 1000));
    }
    DateTime UtcNow() const override { return DateTime::FromUnixMilliseconds(UtcMilliseconds()); }

private:
    static int64_t UtcMilliseconds() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

std::mutex clockMutex;
// Callers hold clockMutex while they read or replace the pointer.
std::shared_ptr<Clock>& CurrentClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace

bool DateTime::TryMake(int year, int month, int day, DateTime& out, int hour, int minute, int second) {
    // On failure `out` is left untouched, which is how Make ends up with the default 1970-01-01.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    const int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    out = FromUnixMilliseconds(seconds * 1000);
    return true;
}

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second) {
    DateTime out;
    if (!TryMake(year, month, day, out, hour, minute, second))
        Debug::LogError("DateTime::Make: impossible date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                        std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                        std::to_string(second) + "; using 1970-01-01");
    return out;
}

int DateTime::Year() const { return static_cast<int>(CivilFromDays(FloorDiv(ms_, kMsPerDay)).year); }
int DateTime::Month() const { return CivilFromDays(FloorDiv(ms_, kMsPerDay)).month; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(ms_, kMsPerDay)).day; }
int DateTime::Hour() const { return static_cast<int>(FloorMod(ms_, kMsPerDay) / 3600000); }
int DateTime::Minute() const { return static_cast<int>(FloorMod(ms_, 3600000) / 60000); }
int DateTime::Second() const { return static_cast<int>(FloorMod(ms_, 60000) / 1000); }
// 1970-01-01 was a Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>(FloorMod(FloorDiv(ms_, kMsPerDay) + 4, 7)); }
DateTime DateTime::Date() const { return FromUnixMilliseconds(FloorDiv(ms_, kMsPerDay) * kMsPerDay); }

Clock& Clock::Get() {
    std::lock_guard lock(clockMutex);
    // The lock covers the lookup only. Don't keep the reference across a Set, which may free the
    // old clock.
    return *CurrentClock();
}

void Clock::Set(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex);
    CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::mt19937& Random::Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so it does not advance the sequence. It also keeps
    // the subtraction below from overflowing.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the -1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding may step just past an end; keep the result inside the inclusive range.
    const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    // The bounds may be passed in either order, but clamp needs the lower one first.
    return std::clamp(v, lo, hi);
}

float Random::value() {
    // Dividing by the engine's largest output makes 1 itself reachable.
    return static_cast<float>(static_cast<double>(Engine()()) / static_cast<double>(std::mt19937::max()));
}

}  // namespace engine
