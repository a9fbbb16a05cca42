#pragma once

#include <optional>

struct wl_display;

// Asks the compositor for the text on the clipboard, through a data device
// of our own, and has its owner write it into a pipe. Answers the pipe's end
// to read from, or nothing where nobody offers text.
//
// Our data device takes only the compositor's two answers: a device that
// stayed would take from Qt's the drags that come to the window, since the
// compositor hands those to the newest device.
std::optional<int> receiveClipboardText(wl_display* display);
