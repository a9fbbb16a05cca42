#pragma once

#include <chrono>
#include <optional>

// Whether the display server that the application is connected to runs on
// this machine. After the platform has started.
bool DisplayServerOnThisMachine();

// How long a key is held before the X server repeats it; none on other
// platforms, which do not say. After the platform has started.
std::optional<std::chrono::milliseconds> KeyRepeatDelay();
