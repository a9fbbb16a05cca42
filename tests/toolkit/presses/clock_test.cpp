#include "toolkit/presses/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <utility>

namespace {

constexpr std::int64_t Ms = 1'000'000;

// The clocks at a moment the test sets: by default the monotonic clock past
// two wraps of the 32-bit stamps, and the boot clock a suspended week ahead.
class InputTime : public ::testing::Test {
  protected:
    // The clocks read these nanoseconds from now on.
    void setNow(std::int64_t monotonicNs, std::int64_t bootNs)
    {
        now = {MonotonicClock::time_point(std::chrono::nanoseconds(monotonicNs)),
               BootClock::time_point(std::chrono::nanoseconds(bootNs))};
    }
    // The millisecond on the boot clock that an input with this stamp is put
    // at; one without a stamp for 0.
    std::int64_t timeOf(std::uint64_t stamp)
    {
        const auto displayStamp =
            stamp == 0 ? std::nullopt
                       : std::optional(DisplayStamp(static_cast<std::uint32_t>(stamp)));
        return clock.timeOfInput(displayStamp).time_since_epoch().count();
    }

    static constexpr std::int64_t monotonicMs = 2 * (std::int64_t{1} << 32) + 100;
    static constexpr std::int64_t bootMs = monotonicMs + 7 * 86'400'000;
    ClockReading now;
    InputClock clock{[this] { return now; }};

    void SetUp() override { setNow(monotonicMs * Ms + 300'000, bootMs * Ms + 900'000); }
};

TEST_F(InputTime, StampsOnOurClockGiveTheMomentOfTheInputAtAnyAge)
{
    const struct {
        const char* what;
        std::uint64_t stamp;
        std::int64_t ageMs;
    } cases[] = {
        {"delivered at once", monotonicMs % (std::int64_t{1} << 32), 0},
        {"delivered late", 100 - 250 + (std::int64_t{1} << 32), 250},
        {"before the wrap of the stamps", (std::int64_t{1} << 32) - 50, 150},
        {"after a stall of a minute", (std::int64_t{1} << 32) + 100 - 60'000, 60'000},
        {"after a stall of a day", (std::int64_t{1} << 32) + 100 - 86'400'000, 86'400'000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeOf(c.stamp), bootMs - c.ageMs) << c.what;
}

TEST_F(InputTime, InputWithoutAUsableStampIsTimedAtDelivery)
{
    const struct {
        const char* what;
        std::uint64_t stamp;
    } cases[] = {
        {"no stamp", 0},
        {"ahead of the clock", 101},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeOf(c.stamp), bootMs) << c.what;
}

// A display server on another machine stamps input on a clock of its own.
// Whatever its offset, however unevenly the input is delivered, and also
// across pauses of that clock (its machine suspended for ten minutes, for a
// second and a half), no
// input is put later than its delivery, and no gap is off by more than the
// difference of the two deliveries: never worse than timing at delivery.
TEST_F(InputTime, StampsOnAnotherClockAreNeverWorseThanDelivery)
{
    constexpr std::int64_t Hour = 3'600'000;
    constexpr std::int64_t SuspendedMs = bootMs - monotonicMs;
    for (const std::int64_t clockAheadMs : {-5 * Hour, 3 * Hour, (std::int64_t{1} << 31) - 10}) {
        SCOPED_TRACE(clockAheadMs);
        clock.setStampsOnOurClock(false);
        std::mt19937 random(20261216);
        std::int64_t inputMs = monotonicMs;
        std::int64_t displayClockAheadMs = clockAheadMs;
        std::int64_t previousInput = 0, previousDelivery = 0, previousTime = 0;
        std::int64_t totalError = 0, totalDeliveryError = 0;
        for (int i = 0; i < 200; ++i) {
            inputMs += 100 + random() % 3000;
            if (i == 100)
                displayClockAheadMs -= 10 * 60'000;
            if (i == 150)
                displayClockAheadMs -= 1'500;
            const std::int64_t deliveryMs = inputMs + random() % 400;
            setNow(deliveryMs * Ms + 300'000, (deliveryMs + SuspendedMs) * Ms + 900'000);
            const auto stamp = static_cast<std::uint32_t>(inputMs + displayClockAheadMs);
            const std::int64_t time = timeOf(stamp) - SuspendedMs;
            EXPECT_LE(time, deliveryMs);
            if (i > 0) {
                const std::int64_t gap = inputMs - previousInput;
                const std::int64_t error = std::abs(time - previousTime - gap);
                const std::int64_t deliveryError = std::abs(deliveryMs - previousDelivery - gap);
                EXPECT_LE(error, deliveryError);
                totalError += error;
                totalDeliveryError += deliveryError;
            }
            previousInput = inputMs;
            previousDelivery = deliveryMs;
            previousTime = time;
        }
        // And far better, once a quick delivery has shown the offset.
        EXPECT_LT(totalError * 10, totalDeliveryError);
    }
}

// The clocks are read to the nanosecond, a little apart; the moment of a stamp
// must not depend on where in their milliseconds the two readings fell.
TEST_F(InputTime, SameMomentAtAnyReadingOfTheClocks)
{
    const std::int64_t offsetNs = 7 * 86'400'000 * Ms + 600'000;
    for (const std::int64_t subMillisecond : {0, 200'000, 500'000, 999'999}) {
        setNow(monotonicMs * Ms + subMillisecond, monotonicMs * Ms + subMillisecond + offsetNs);
        EXPECT_EQ(timeOf(50), monotonicMs - 50 + offsetNs / Ms) << subMillisecond;
    }
}

double uptimeSeconds()
{
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    uptime >> seconds;
    return seconds;
}

// The real clocks against independent readings of the same ones: a wrong
// clock or unit is off by far more than the readings' resolution.
TEST(SystemClocks, AgreeWithTheSystemsOtherReadings)
{
    const double before = uptimeSeconds();
    const std::int64_t boot = InputClock().now().time_since_epoch().count();
    const double after = uptimeSeconds();
    // /proc/uptime counts in hundredths of a second.
    EXPECT_GE(boot, static_cast<std::int64_t>(before * 1000) - 10);
    EXPECT_LE(boot, static_cast<std::int64_t>(after * 1000) + 20);

    // One reading: of two, the later one is ahead whichever clock it read.
    const ClockReading reading = readSystemClocks();
    EXPECT_GE(reading.boot.time_since_epoch(), reading.monotonic.time_since_epoch());
}

} // namespace
