#pragma once

#include <cstdint>
#include <functional>

// The two clocks that time the user's input, read together, in nanoseconds.
// Display servers stamp input on the monotonic clock; the program measures on
// the boot clock, which also counts while the machine is suspended, so that a
// gap across a suspend is measured in full.
struct TClockReading {
    std::int64_t monotonic;
    std::int64_t boot;
};

// Where the toolkit reads the clocks; tests put a fake clock here.
extern std::function<TClockReading()> ReadClocks;

// Milliseconds on the boot clock now.
std::int64_t BootClockMilliseconds();

// Whether the display server stamps input on this machine's monotonic clock,
// as every one on this machine does; one on another machine has a clock of its
// own, whose offset from ours is learnt from the input. Forgets what was learnt.
void SetInputStampsOnOurClock(bool ours);

// The millisecond on the boot clock at which an input event happened, from the
// stamp that the display server gave it; now, for an event without a stamp.
std::int64_t BootClockTimeOfInput(std::uint64_t stamp);
