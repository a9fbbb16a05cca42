#pragma once

// Whether the display server that the application is connected to runs on
// this machine. After the platform has started.
bool displayServerOnThisMachine();

// Whether a held key repeats as a release and a press with one stamp, as X
// repeats it. After the platform has started.
bool keysRepeatInPairs();
