#include "toolkit/presses/clock.h"

#include <algorithm>
#include <ctime>
#include <utility>

using namespace std::chrono_literals;

namespace {

// A lag that grows by more than this from one input to the next is not taken
// for a slow delivery: the other clock may have paused while its machine was
// suspended, and its stamps would put every later input that much too early.
constexpr std::chrono::milliseconds LongestLagGrowth = 1s;

} // namespace

BootClock::time_point BootClock::now() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

ClockReading readSystemClocks()
{
    return {MonotonicClock::now(), BootClock::now()};
}

InputClock::InputClock(std::function<ClockReading()> read)
    : read_(std::move(read))
{
}

BootTime InputClock::now() const
{
    return std::chrono::floor<std::chrono::milliseconds>(read_().boot);
}

void InputClock::setStampsOnOurClock(bool ours)
{
    stampsOnOurClock_ = ours;
    shift_ = ours ? std::optional(DisplayStamp::Shift(0)) : std::nullopt;
    lastAge_ = 0ms;
}

// A stamp on our clock is taken at its word, at any age: however long the
// program was stalled or stopped, the event moves to the moment of the input.
//
// A stamp on another clock is moved by the shortest lag seen: each gap
// between two stamped events is then off by no more than the difference of
// their delivery delays, which is what timing at delivery would give. Where
// the lag grows by more than LongestLagGrowth, the other clock may have
// paused, or the program was stalled: that gap is timed as delivered, the
// input keeps the age of the one before, and the lag is learnt anew from it.
BootTime InputClock::timeOfInput(std::optional<DisplayStamp> stamp)
{
    const ClockReading now = read_();
    if (!stamp)
        return std::chrono::floor<std::chrono::milliseconds>(now.boot);
    const auto monotonic = now.monotonic.time_since_epoch();
    const DisplayStamp nowStamp = DisplayStamp::at(monotonic);
    if (!stampsOnOurClock_) {
        if (!shift_ || *stamp + *shift_ - nowStamp > 0ms)
            shift_ = DisplayStamp::shiftBetween(*stamp, nowStamp);
        else if (nowStamp - (*stamp + *shift_) > lastAge_ + LongestLagGrowth)
            shift_ = DisplayStamp::shiftBetween(*stamp, nowStamp - lastAge_);
    }
    // No input happens later than its delivery.
    const std::chrono::milliseconds age = std::max(nowStamp - (*stamp + *shift_), 0ms);
    lastAge_ = age;
    // The offset between the clocks is taken to the nanosecond, so that both
    // readings' cut-off sub-milliseconds do not make it jump by one.
    const auto bootAhead = std::chrono::duration_cast<std::chrono::milliseconds>(
        now.boot.time_since_epoch() - monotonic);
    return BootTime(std::chrono::floor<std::chrono::milliseconds>(monotonic) + bootAhead - age);
}
