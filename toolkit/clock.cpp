#include "toolkit/clock.h"

#include <ctime>

namespace {

std::int64_t nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;

// A stamp older than this at delivery is not taken: the event loop is never
// stalled this long, so the stamp comes from a clock other than ours.
constexpr std::int64_t LongestDelivery = 10'000;

} // namespace

std::function<TClockReading()> ReadClocks = [] {
    return TClockReading{nanoseconds(CLOCK_MONOTONIC), nanoseconds(CLOCK_BOOTTIME)};
};

std::int64_t BootClockMilliseconds()
{
    return ReadClocks().boot / NanosecondsPerMillisecond;
}

// X servers and Wayland compositors stamp input in milliseconds of the
// monotonic clock, which X cuts to 32 bits, so the age of a stamp is taken
// modulo 2^32. A stamp taken at its word moves the event to the moment of the
// input, however long the event loop was busy before it could deliver it.
// Some stamps say nothing: zero (events that no display server made), ahead
// of now, or far in the past (a display server on another machine, with a
// clock of its own). For those the time of delivery is the best there is.
std::int64_t BootClockTimeOfInput(std::uint64_t stamp)
{
    const TClockReading now = ReadClocks();
    const std::int64_t nowMs = now.monotonic / NanosecondsPerMillisecond;
    const std::int64_t age = static_cast<std::int32_t>(static_cast<std::uint32_t>(nowMs) -
                                                       static_cast<std::uint32_t>(stamp));
    if (stamp == 0 || age < 0 || age > LongestDelivery)
        return now.boot / NanosecondsPerMillisecond;
    // The offset between the clocks in nanoseconds, so that both readings'
    // cut-off sub-milliseconds do not make it jump by one.
    return nowMs - age + (now.boot - now.monotonic) / NanosecondsPerMillisecond;
}
