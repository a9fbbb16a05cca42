#include "toolkit/startup/startup_causes.h"

#include <QGuiApplication>

#include <algorithm>

namespace {

// Qt's own words that tell one cause from another, as Qt 6 prints them; the
// toolkit's tests pin each, so that a Qt that rewords one fails them.
constexpr char PluginMissingText[] = "Could not find the Qt platform plugin";
constexpr char PluginFailedText[] = "Could not load the Qt platform plugin";
constexpr char NoPluginLeftText[] = "This application failed to start because";
constexpr char XDisplayUnreachableText[] = "could not connect to display";
constexpr char WaylandDisplayUnreachableText[] = "Failed to create wl_display";

using enum TStartupFault::TKind;

TStartupFault displayFault(TStartupFault::TKind kind, const char* variable, const char* guess)
{
    const QString display = qEnvironmentVariable(variable);
    if (display.isEmpty())
        return {kind, guess, true, {}};
    return {kind, display.toStdString(), false, {}};
}

QString firstLine(const QtMessage& message)
{
    return message.text.section('\n', 0, 0);
}

// Whether a warning tells of a failure, rather than remarks on the way.
bool saysItFailed(const QString& text)
{
    for (const char* words : {"Failed", "failed", "Could not", "could not", "Cannot", "cannot",
                              "Unable", "unable"}) {
        if (text.contains(QLatin1StringView(words)))
            return true;
    }
    return false;
}

// Qt's own reason, in its words: its first error, or the warning before it
// that says the same and names what failed, as Qt 6.8 warns of the device it
// could not open and then gives up without naming it; without an error, its
// first warning of a failure, or else its last warning.
std::string reason(const std::vector<QtMessage>& messages)
{
    const auto error = std::find_if(messages.begin(), messages.end(), [](const QtMessage& m) {
        return m.type == QtCriticalMsg || m.type == QtFatalMsg;
    });
    if (error != messages.end()) {
        const QString said = firstLine(*error);
        const auto named = std::find_if(messages.begin(), error, [&said](const QtMessage& m) {
            return m.type == QtWarningMsg && m.text.startsWith(said) && m.text != said;
        });
        return firstLine(named != error ? *named : *error).toStdString();
    }
    const auto failure = std::find_if(messages.begin(), messages.end(), [](const QtMessage& m) {
        return m.type == QtWarningMsg && saysItFailed(m.text);
    });
    if (failure != messages.end())
        return firstLine(*failure).toStdString();
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        if (message->type == QtWarningMsg)
            return firstLine(*message).toStdString();
    }
    return {};
}

TStartupFault failed(const QString& plugin, const std::vector<QtMessage>& messages)
{
    const auto said = [&messages](const char* text) {
        return std::any_of(messages.begin(), messages.end(),
                           [text](const QtMessage& m) { return m.text.startsWith(text); });
    };
    if (plugin == "xcb" && said(XDisplayUnreachableText))
        return displayFault(XDisplay, "DISPLAY", "");
    // The plugins "wayland", "wayland-egl" and the like.
    if (plugin.startsWith("wayland") && said(WaylandDisplayUnreachableText))
        return displayFault(WaylandDisplay, "WAYLAND_DISPLAY", "wayland-0");
    return {PluginFailed, plugin.toStdString(), false, reason(messages)};
}

// The name in Qt's "Could not find/load the Qt platform plugin "NAME" ...".
QString pluginNamed(const QString& text, const char* opening)
{
    return text.startsWith(opening) ? text.section('"', 1, 1) : QString();
}

// What went wrong with each platform plugin Qt tried, in the order tried. Qt
// reports each one that did not start after what it said while trying it; a
// plugin that started and gave up later says so in a fatal message.
TStartupFailure causes(const std::vector<QtMessage>& messages)
{
    TStartupFailure found;
    std::vector<QtMessage> attempt;
    for (const QtMessage& message : messages) {
        if (const QString missing = pluginNamed(message.text, PluginMissingText);
            !missing.isEmpty()) {
            found.push_back({PluginMissing, missing.toStdString(), false, {}});
            attempt.clear();
        } else if (const QString failing = pluginNamed(message.text, PluginFailedText);
                   !failing.isEmpty()) {
            found.push_back(failed(failing, attempt));
            attempt.clear();
        } else if (message.type == QtFatalMsg && !message.text.startsWith(NoPluginLeftText)) {
            attempt.push_back(message);
            found.push_back(failed(QGuiApplication::platformName(), attempt));
        } else {
            attempt.push_back(message);
        }
    }
    return found;
}

} // namespace

TStartupFailure startupFailureFrom(const std::vector<QtMessage>& messages)
{
    TStartupFailure found = causes(messages);
    if (found.empty())
        return {failed(QGuiApplication::platformName(), messages)};
    const bool onlyGuesses = std::all_of(found.begin(), found.end(),
                                         [](const TStartupFault& fault) { return fault.guessed; });
    if (onlyGuesses && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {{NoDisplay, {}, false, {}}};
    // A display Qt only guessed at matters when nothing else went wrong.
    if (!onlyGuesses)
        std::erase_if(found, [](const TStartupFault& fault) { return fault.guessed; });
    return found;
}
