#pragma once

#include "toolkit/presses/clock.h"

#include <chrono>
#include <cstdint>

// An input clock that the test moves. Input is stamped the way a display
// server on this machine stamps it: the monotonic millisecond, cut to 32
// bits; and handled `lateMs` after it is made. The boot clock is a week
// ahead, as after a suspend.
struct MovedInputClock {
    std::uint32_t stamp() const { return static_cast<std::uint32_t>(now + stampClockAheadMs); }

    // When input is made: near a wrap of the 32-bit stamps.
    std::int64_t now = 3 * (std::int64_t{1} << 32) - 20'000;
    // How long after it is made the program handles it.
    std::int64_t lateMs = 0;
    // How far the display server's clock is ahead of ours: 0 on this machine.
    std::int64_t stampClockAheadMs = 0;
    const std::int64_t suspendedMs = 7 * 86'400'000;
    InputClock clock{[this] {
        const std::chrono::milliseconds handledAt(now + lateMs);
        return ClockReading{MonotonicClock::time_point(handledAt),
                            BootClock::time_point(handledAt +
                                                  std::chrono::milliseconds(suspendedMs) +
                                                  std::chrono::microseconds(400))};
    }};
};
