#pragma once

#include "toolkit/presses/display_stamp.h"

#include <chrono>
#include <functional>
#include <optional>

// The clock that the program measures on: like the monotonic clock, but it
// also counts while the machine is suspended, so that a gap across a suspend
// is measured in full.
struct BootClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<BootClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};
// A moment on the boot clock, to the millisecond.
using BootTime = std::chrono::time_point<BootClock, std::chrono::milliseconds>;

// The clock that display servers stamp input on.
using MonotonicClock = std::chrono::steady_clock;

// The two clocks, read together.
struct ClockReading {
    MonotonicClock::time_point monotonic;
    BootClock::time_point boot;
};
ClockReading readSystemClocks();

// When the user's input happened, on the boot clock, from the stamps that
// the display server gives it.
class InputClock {
  public:
    // Tests hand in a clock of their own.
    explicit InputClock(std::function<ClockReading()> read = readSystemClocks);

    BootTime now() const;

    // Whether the display server stamps input on this machine's monotonic
    // clock, as every one on this machine does (the default); one on another
    // machine has a clock of its own, whose offset from ours is learnt from
    // the input. Forgets what was learnt.
    void setStampsOnOurClock(bool ours);

    // The moment at which an input event happened, from the stamp that the
    // display server gave it; now, for an event without a stamp.
    BootTime timeOfInput(std::optional<DisplayStamp> stamp);

  private:
    std::function<ClockReading()> read_;
    bool stampsOnOurClock_ = true;
    // What moves the stamps onto our monotonic clock: nothing for stamps on
    // our clock; for another clock, the offset between the clocks plus the
    // quickest delivery since that clock last fell behind.
    std::optional<DisplayStamp::Shift> shift_ = DisplayStamp::Shift(0);
    // For another clock: how long before its delivery the last input was put.
    std::chrono::milliseconds lastAge_{0};
};
