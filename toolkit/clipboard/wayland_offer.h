#pragma once

#include <optional>

struct wl_display;

// What the compositor told a new data device of ours of the clipboard.
struct ClipboardOffer {
    // Whether it told anything: some compositors tell a data device what the
    // clipboard holds only when the window next gets the keyboard.
    bool told = false;
    // The end to read from of a pipe into which the owner writes the text,
    // where the clipboard holds text.
    std::optional<int> pipe;
};

// Asks the compositor for the text on the clipboard through a data device of
// our own, which lives for the compositor's two answers only: a device that
// stayed would take the drags that come to the window from Qt's, since
// weston hands those to a client's newest device (wlroots to every device).
ClipboardOffer receiveClipboardText(wl_display* display);
