#include "toolkit/clock.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace {

std::int64_t nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;

bool stampsOnOurClock = true;
// How far the stamps lag behind our monotonic clock in milliseconds, modulo
// 2^32: none for stamps on our clock; for another clock, the offset between
// the clocks plus the quickest delivery since that clock last fell behind.
std::optional<std::uint32_t> stampLag = 0;
// For another clock: how long before its delivery the last input was put.
std::int32_t lastAge = 0;

// A lag that grows by more than this from one input to the next is not taken
// for a slow delivery: the other clock may have paused while its machine was
// suspended, and its stamps would put every later input that much too early.
constexpr std::int32_t LongestLagGrowth = 1000;

} // namespace

std::function<TClockReading()> ReadClocks = [] {
    return TClockReading{nanoseconds(CLOCK_MONOTONIC), nanoseconds(CLOCK_BOOTTIME)};
};

std::int64_t BootClockMilliseconds()
{
    return ReadClocks().boot / NanosecondsPerMillisecond;
}

void SetInputStampsOnOurClock(bool ours)
{
    stampsOnOurClock = ours;
    stampLag = ours ? std::optional<std::uint32_t>(0) : std::nullopt;
    lastAge = 0;
}

// Stamps are milliseconds, which X cuts to 32 bits, so ages are taken modulo
// 2^32. A stamp on our clock is taken at its word, at any age: however long
// the program was stalled or stopped, the event moves to the moment of the
// input.
//
// A stamp on another clock is moved by the shortest lag seen: each gap
// between two stamped events is then off by no more than the difference of
// their delivery delays, which is what timing at delivery would give. Where
// the lag grows by more than LongestLagGrowth, the other clock may have
// paused, or the program was stalled: that gap is timed as delivered, the
// input keeps the age of the one before, and the lag is learnt anew from it.
std::int64_t BootClockTimeOfInput(std::uint64_t stamp)
{
    const TClockReading now = ReadClocks();
    const std::int64_t nowMs = now.monotonic / NanosecondsPerMillisecond;
    // The offset between the clocks in nanoseconds, so that both readings'
    // cut-off sub-milliseconds do not make it jump by one.
    const std::int64_t bootAhead = (now.boot - now.monotonic) / NanosecondsPerMillisecond;
    // Events that no display server made carry no stamp.
    if (stamp == 0)
        return now.boot / NanosecondsPerMillisecond;
    const std::uint32_t lag = static_cast<std::uint32_t>(nowMs) - static_cast<std::uint32_t>(stamp);
    if (!stampsOnOurClock) {
        if (!stampLag || static_cast<std::int32_t>(lag - *stampLag) < 0)
            stampLag = lag;
        else if (static_cast<std::int32_t>(lag - *stampLag) > lastAge + LongestLagGrowth)
            stampLag = lag - static_cast<std::uint32_t>(lastAge);
    }
    // No input happens later than its delivery.
    const std::int32_t age = std::max(static_cast<std::int32_t>(lag - *stampLag), 0);
    lastAge = age;
    return nowMs - age + bootAhead;
}
