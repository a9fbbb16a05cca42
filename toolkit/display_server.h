#pragma once

#include <chrono>

// Whether the display server that the application is connected to runs on
// this machine. After the platform has started.
bool DisplayServerOnThisMachine();

// How long a key is held before the display server repeats it, as the X
// server says; on other platforms, which say nothing of it, the X server's
// default. After the platform has started.
std::chrono::milliseconds KeyRepeatDelay();
