#include "toolkit/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <utility>

namespace {

constexpr std::int64_t Ms = 1'000'000;

// The clocks at a moment the test sets: by default the monotonic clock past
// two wraps of the 32-bit stamps, and the boot clock a suspended week ahead.
class InputTime : public ::testing::Test {
  protected:
    void SetUp() override
    {
        systemClocks = std::exchange(ReadClocks, [this] { return now; });
    }
    void TearDown() override { ReadClocks = systemClocks; }

    static constexpr std::int64_t monotonicMs = 2 * (std::int64_t{1} << 32) + 100;
    static constexpr std::int64_t bootMs = monotonicMs + 7 * 86'400'000;
    TClockReading now{monotonicMs * Ms + 300'000, bootMs* Ms + 900'000};
    std::function<TClockReading()> systemClocks;
};

TEST_F(InputTime, StampsThatCanBeTrustedGiveTheMomentOfTheInput)
{
    const struct {
        const char* what;
        std::uint64_t stamp;
        std::int64_t ageMs;
    } cases[] = {
        {"delivered at once", monotonicMs % (std::int64_t{1} << 32), 0},
        {"delivered late", 100 - 250 + (std::int64_t{1} << 32), 250},
        {"before the wrap of the stamps", (std::int64_t{1} << 32) - 50, 150},
        {"just in time", (std::int64_t{1} << 32) + 100 - 10'000, 10'000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BootClockTimeOfInput(c.stamp), bootMs - c.ageMs) << c.what;
}

TEST_F(InputTime, StampsThatCannotBeTrustedGiveTheTimeOfDelivery)
{
    const struct {
        const char* what;
        std::uint64_t stamp;
    } cases[] = {
        {"no stamp", 0},
        {"ahead of the clock", 101},
        {"older than any delivery", (std::int64_t{1} << 32) + 100 - 10'001},
        {"from a clock of another machine", 100 + (std::int64_t{1} << 31)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BootClockTimeOfInput(c.stamp), bootMs) << c.what;
}

// The clocks are read to the nanosecond, a little apart; the moment of a stamp
// must not depend on where in their milliseconds the two readings fell.
TEST_F(InputTime, SameMomentAtAnyReadingOfTheClocks)
{
    const std::int64_t offsetNs = 7 * 86'400'000 * Ms + 600'000;
    for (const std::int64_t subMillisecond : {0, 200'000, 500'000, 999'999}) {
        now.monotonic = monotonicMs * Ms + subMillisecond;
        now.boot = now.monotonic + offsetNs;
        EXPECT_EQ(BootClockTimeOfInput(50), monotonicMs - 50 + offsetNs / Ms) << subMillisecond;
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
    const std::int64_t boot = BootClockMilliseconds();
    const double after = uptimeSeconds();
    // /proc/uptime counts in hundredths of a second.
    EXPECT_GE(boot, static_cast<std::int64_t>(before * 1000) - 10);
    EXPECT_LE(boot, static_cast<std::int64_t>(after * 1000) + 20);

    const auto steady = std::chrono::steady_clock::now().time_since_epoch();
    const std::int64_t monotonic = ReadClocks().monotonic;
    EXPECT_NEAR(static_cast<double>(monotonic),
                static_cast<double>(std::chrono::nanoseconds(steady).count()), 50.0 * Ms);
    // One reading: of two, the later one is ahead whichever clock it read.
    const TClockReading reading = ReadClocks();
    EXPECT_GE(reading.boot, reading.monotonic);
}

} // namespace
