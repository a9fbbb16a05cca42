#pragma once

// Whether the display server that the application is connected to runs on
// this machine. After the platform has started.
bool DisplayServerOnThisMachine();
