// The toolkit's clock against the system's boot clock, where that runs ahead
// of the monotonic clock: after a suspend, or in the time namespace that
// ctest starts this test in (BootClock.InATimeNamespace).
#include "toolkit/presses/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>

namespace {

static_assert(std::chrono::is_clock_v<BootClock>);

std::int64_t milliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

TEST(BootClock, CountsTheTimeTheMonotonicClockMisses)
{
    if (milliseconds(CLOCK_BOOTTIME) - milliseconds(CLOCK_MONOTONIC) < 1000)
        GTEST_SKIP() << "the boot clock and the monotonic clock agree here, so that either "
                        "would pass; ctest runs this test in a time namespace where they differ";

    InputClock clock;
    const std::int64_t before = milliseconds(CLOCK_BOOTTIME);
    const std::int64_t now = clock.now().time_since_epoch().count();
    const std::int64_t boot =
        std::chrono::floor<std::chrono::milliseconds>(BootClock::now().time_since_epoch()).count();
    // An input the display server stamped on the monotonic clock just now.
    const std::int64_t input =
        clock.timeOfInput(DisplayStamp(static_cast<std::uint32_t>(milliseconds(CLOCK_MONOTONIC))))
            .time_since_epoch()
            .count();
    const std::int64_t after = milliseconds(CLOCK_BOOTTIME);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_GE(boot, before);
    EXPECT_LE(boot, after);
    EXPECT_GE(input, before - 1);
    EXPECT_LE(input, after);
}

} // namespace
