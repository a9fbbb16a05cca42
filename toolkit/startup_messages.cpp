#include "toolkit/startup_messages.h"

#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Qt's own words that tell one cause from another, as Qt 6 prints them; the
// toolkit's tests pin each, so that a Qt that rewords one fails them.
constexpr char PluginMissingText[] = "Could not find the Qt platform plugin";
constexpr char PluginFailedText[] = "Could not load the Qt platform plugin";
constexpr char NoPluginLeftText[] = "This application failed to start because";
constexpr char XDisplayUnreachableText[] = "could not connect to display";
constexpr char WaylandDisplayUnreachableText[] = "Failed to create wl_display";

struct Message {
    QtMsgType type;
    QString text;
    QString formatted;
};

QList<Message> held;
std::function<void(const TStartupFailure&)> reportFailure;
QtMessageHandler passOn = nullptr;

using enum TStartupFault::TKind;

TStartupFault displayFault(TStartupFault::TKind kind, const char* variable, const char* guess)
{
    const QString display = qEnvironmentVariable(variable);
    if (display.isEmpty())
        return {kind, guess, true, {}};
    return {kind, display.toStdString(), false, {}};
}

// Qt's own reason, in its words: its first error, or else its last warning.
std::string reason(const QList<Message>& messages)
{
    for (const Message& message : messages) {
        if (message.type == QtCriticalMsg || message.type == QtFatalMsg)
            return message.text.section('\n', 0, 0).toStdString();
    }
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        if (message->type == QtWarningMsg)
            return message->text.section('\n', 0, 0).toStdString();
    }
    return {};
}

TStartupFault failed(const QString& plugin, const QList<Message>& messages)
{
    const auto said = [&messages](const char* text) {
        return std::any_of(messages.begin(), messages.end(),
                           [text](const Message& m) { return m.text.startsWith(text); });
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
TStartupFailure causes(const QList<Message>& messages)
{
    TStartupFailure found;
    QList<Message> attempt;
    for (const Message& message : messages) {
        if (const QString missing = pluginNamed(message.text, PluginMissingText);
            !missing.isEmpty()) {
            found.push_back({PluginMissing, missing.toStdString(), false, {}});
            attempt.clear();
        } else if (const QString failing = pluginNamed(message.text, PluginFailedText);
                   !failing.isEmpty()) {
            found.push_back(failed(failing, attempt));
            attempt.clear();
        } else if (message.type == QtFatalMsg && !message.text.startsWith(NoPluginLeftText)) {
            attempt << message;
            found.push_back(failed(QGuiApplication::platformName(), attempt));
        } else {
            attempt << message;
        }
    }
    return found;
}

TStartupFailure failure(const QList<Message>& messages)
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

void passOnHeld()
{
    for (const Message& message : std::exchange(held, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message.formatted));
}

[[noreturn]] void report()
{
    reportFailure(failure(held));
    std::_Exit(EXIT_FAILURE);
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held << Message{type, text, qFormatLogMessage(type, context, text)};
        return;
    }
    if (!reportFailure) {
        passOnHeld();
        passOn(type, context, text);
        return;
    }
    held << Message{type, text, {}};
    report();
}

} // namespace

StartupMessages::StartupMessages(std::function<void(const TStartupFailure&)> onFailure)
{
    reportFailure = std::move(onFailure);
    passOn = qInstallMessageHandler(hold);
}

StartupMessages::~StartupMessages()
{
    qInstallMessageHandler(passOn);
    reportFailure = nullptr;
    passOnHeld();
}

void StartupMessages::GiveUp() const
{
    if (reportFailure)
        report();
}
