// Frame time, the calendar clock and the random source. The runtime writes Time's fields each frame;
// tests replace the clock and seed the random source.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace engine {

struct Time {
    static inline float deltaTime = 0;          // scaled seconds of the last frame
    static inline float unscaledDeltaTime = 0;  // real seconds of the last frame
    static inline float timeScale = 1;
    static inline float time = 0;               // scaled seconds since start
    static inline float unscaledTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline int64_t frameCount = 0;
};

// Length of time between two DateTimes.
struct TimeSpan {
    int64_t milliseconds = 0;
    double TotalSeconds() const { return milliseconds / 1000.0; }
    double TotalMinutes() const { return milliseconds / 60000.0; }
    double TotalHours() const { return milliseconds / 3600000.0; }
    double TotalDays() const { return milliseconds / 86400000.0; }
    // Whole days, truncated toward zero.
    int Days() const { return static_cast<int>(milliseconds / 86400000); }
    int Hours() const { return static_cast<int>((milliseconds / 3600000) % 24); }
    int Minutes() const { return static_cast<int>((milliseconds / 60000) % 60); }
    int Seconds() const { return static_cast<int>((milliseconds / 1000) % 60); }
    static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * 1000)}; }
    static TimeSpan FromDays(double d) { return {static_cast<int64_t>(d * 86400000)}; }
    auto operator<=>(const TimeSpan&) const = default;
};

// A calendar moment without a zone: milliseconds since 1970-01-01 00:00 of whatever zone it was read in.
class DateTime {
public:
    constexpr DateTime() = default;
    static DateTime FromUnixMilliseconds(int64_t ms) { DateTime d; d.ms_ = ms; return d; }
    // Returns false on an impossible date (month 13, day 31 in April, ...).
    static bool TryMake(int year, int month, int day, DateTime& out, int hour = 0, int minute = 0, int second = 0);
    static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // 0 = Sunday
    DateTime Date() const;  // midnight of the same day
    DateTime AddSeconds(double s) const { return FromUnixMilliseconds(ms_ + static_cast<int64_t>(s * 1000)); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400); }
    int64_t UnixMilliseconds() const { return ms_; }
    int64_t UnixSeconds() const { return ms_ >= 0 ? ms_ / 1000 : -((-ms_ + 999) / 1000); }

    TimeSpan operator-(const DateTime& o) const { return {ms_ - o.ms_}; }
    auto operator<=>(const DateTime&) const = default;

private:
    int64_t ms_ = 0;
};

// The calendar. Game code asks Clock::Get(); tests install a fake.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;     // local time
    virtual DateTime UtcNow() const = 0;  // UTC

    static Clock& Get();
    // Installs a clock (nullptr restores the system clock).
    static void Set(std::shared_ptr<Clock> clock);
};

// A clock that stands still until told to move; for tests and replays.
class FakeClock : public Clock {
public:
    explicit FakeClock(DateTime now, int utcOffsetMinutes = 0) : now_(now), offsetMinutes_(utcOffsetMinutes) {}
    DateTime Now() const override { return now_; }
    DateTime UtcNow() const override { return now_.AddSeconds(-offsetMinutes_ * 60.0); }
    void SetNow(DateTime now) { now_ = now; }
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;
    int offsetMinutes_;
};

// The seedable random source shared by the game.
class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static std::mt19937& Engine();
};

}  // namespace engine
