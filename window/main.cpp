/*
 * Starts the application and opens its form. If no window can open, the callback set in main()
 * writes one German line to standard error, in which describe() words each fault.
 */
#include "measurement/number_text.h"
#include "toolkit/application.h"
#include "toolkit/decimal_separator.h"
#include "window/Vovarazoruruzudevi.h"

#include <errno.h>

#include <cstdio>
#include <string>

namespace {

std::string describe(const TStartupFault& fault)
{
    using enum TStartupFault::TKind;
    switch (fault.kind) {
    case NoDisplay:
        return "keine grafische Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)";
    case XDisplay:
        // A guessed X display has an empty name, so there is none to print.
        if (fault.guessed)
            return "keine X-Anzeige (DISPLAY ist nicht gesetzt)";
        return "X-Anzeige " + fault.name + " nicht erreichbar";
    case WaylandDisplay:
        // With WAYLAND_DISPLAY unset, the name is the guess wayland-0: the text gives it and adds
        // that the variable is not set.
        return "Wayland-Anzeige " + fault.name + " nicht erreichbar" +
               (fault.guessed ? " (WAYLAND_DISPLAY ist nicht gesetzt)" : "");
    case PluginMissing:
        return "Qt-Plattform-Plugin „" + fault.name + "“ fehlt";
    case PluginFailed:
        return "Qt-Plattform-Plugin" + (fault.name.empty() ? "" : " „" + fault.name + "“") +
               " versagt: " + (fault.reason.empty() ? "ohne Angabe eines Grundes" : fault.reason);
    }
    return {};
}

// One line on stderr, the causes in the order Qt tried its platforms.
void sayWhyNoWindowOpens(const TStartupFailure& failure)
{
    std::string causes;
    for (const TStartupFault& fault : failure)
        causes += (causes.empty() ? "" : "; ") + describe(fault);
    std::fprintf(stderr, "%s: kann kein Fenster öffnen: %s\n", program_invocation_short_name,
                 causes.c_str());
}

} // namespace

int main()
{
    // Set before Initialize(), so that the callback is in place by the time that runs.
    Application.OnStartupFailure = sayWhyNoWindowOpens;
    Application.Initialize();
    SetDecimalSeparator(UserDecimalSeparator());
    Application.CreateForm(Form1);
    Application.Run();
}
