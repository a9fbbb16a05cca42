#pragma once

#include <string>
#include <vector>

// What kept one of Qt's platform plugins from opening a window.
struct TStartupFault {
    enum class TKind {
        // Neither an X nor a Wayland display is set.
        NoDisplay,
        // The display `name` cannot be reached; an X display's name is empty
        // when DISPLAY is unset.
        XDisplay,
        WaylandDisplay,
        // No plugin `name` is installed.
        PluginMissing,
        // The plugin `name` (empty when Qt did not say which) gave up, for
        // `reason`, in Qt's words.
        PluginFailed,
    };

    TKind kind;
    std::string name;
    // A display Qt chose itself, since its variable is unset.
    bool guessed = false;
    std::string reason;

    friend bool operator==(const TStartupFault&, const TStartupFault&) = default;
};

// Why no window could open: a fault for each platform Qt tried, in the order tried.
using TStartupFailure = std::vector<TStartupFault>;
