#pragma once

#include <cstdint>

// Milliseconds since boot. Never goes back and keeps counting while the
// machine is suspended, so a gap that spans a suspend is measured in full.
std::int64_t BootClockMilliseconds();
