#include "toolkit/startup_messages.h"

#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct Message {
    QtMsgType type;
    QString text;
    QString formatted;
};

QList<Message> held;

// Why one platform plugin did not start, as the user would put it.
struct Cause {
    QString text;
    // A display Qt could only guess, since its variable is not set.
    bool displayUnset = false;
};

Cause xDisplayCause()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return {"keine X-Anzeige (DISPLAY ist nicht gesetzt)", true};
    return {QString("X-Anzeige %1 nicht erreichbar").arg(display)};
}

Cause waylandDisplayCause()
{
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return {"Wayland-Anzeige wayland-0 nicht erreichbar (WAYLAND_DISPLAY ist nicht gesetzt)",
                true};
    return {QString("Wayland-Anzeige %1 nicht erreichbar").arg(display)};
}

// Qt's own reason, in its words: its first error, or else its last warning.
QString reason(const QList<Message>& messages)
{
    for (const Message& message : messages) {
        if (message.type == QtCriticalMsg || message.type == QtFatalMsg)
            return message.text.section('\n', 0, 0);
    }
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        if (message->type == QtWarningMsg)
            return message->text.section('\n', 0, 0);
    }
    return "ohne Angabe eines Grundes";
}

Cause failed(const QString& plugin, const QList<Message>& messages)
{
    const auto said = [&messages](const char* text) {
        return std::any_of(messages.begin(), messages.end(),
                           [text](const Message& m) { return m.text.startsWith(text); });
    };
    if (plugin == "xcb" && said("could not connect to display"))
        return xDisplayCause();
    if (plugin.startsWith("wayland") && said("Failed to create wl_display"))
        return waylandDisplayCause();
    const QString name = plugin.isEmpty() ? QString() : QString(" „%1“").arg(plugin);
    return {QString("Qt-Plattform-Plugin%1 versagt: %2").arg(name, reason(messages))};
}

// The name in Qt's "Could not find/load the Qt platform plugin "NAME" ...".
QString pluginNamed(const QString& text, const char* opening)
{
    return text.startsWith(opening) ? text.section('"', 1, 1) : QString();
}

// The plugin Qt was starting when it gave up on its own: the one that started
// already, or else the first one asked for that has not failed yet.
QString pluginBeingTried(const QStringList& failedPlugins)
{
    if (!QGuiApplication::platformName().isEmpty())
        return QGuiApplication::platformName();
    for (const QString& asked : qEnvironmentVariable("QT_QPA_PLATFORM").split(';')) {
        const QString name = asked.section(':', 0, 0).toLower();
        if (!name.isEmpty() && !failedPlugins.contains(name))
            return name;
    }
    return {};
}

// What went wrong with each platform plugin Qt tried, in the order tried. Qt
// reports each one that did not start after what it said while trying it.
QList<Cause> causes(const QList<Message>& messages)
{
    QList<Cause> found;
    QStringList failedPlugins;
    QList<Message> attempt;
    for (const Message& message : messages) {
        if (const QString missing =
                pluginNamed(message.text, "Could not find the Qt platform plugin");
            !missing.isEmpty()) {
            found << Cause{QString("Qt-Plattform-Plugin „%1“ fehlt").arg(missing)};
            failedPlugins << missing;
            attempt.clear();
        } else if (const QString failing =
                       pluginNamed(message.text, "Could not load the Qt platform plugin");
                   !failing.isEmpty()) {
            found << failed(failing, attempt);
            failedPlugins << failing;
            attempt.clear();
        } else if (message.type == QtFatalMsg &&
                   !message.text.startsWith("This application failed to start because")) {
            attempt << message;
            found << failed(pluginBeingTried(failedPlugins), attempt);
        } else {
            attempt << message;
        }
    }
    return found;
}

QString cause(const QList<Message>& messages)
{
    QList<Cause> found = causes(messages);
    if (found.isEmpty())
        return reason(messages);
    const bool onlyGuesses = std::all_of(found.begin(), found.end(),
                                         [](const Cause& cause) { return cause.displayUnset; });
    if (onlyGuesses && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return "keine grafische Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)";
    // A display Qt only guessed at matters when nothing else went wrong.
    if (!onlyGuesses)
        found.removeIf([](const Cause& cause) { return cause.displayUnset; });
    QStringList texts;
    for (const Cause& cause : found)
        texts << cause.text;
    return texts.join("; ");
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    held << Message{type, text, qFormatLogMessage(type, context, text)};
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "abstandsmessung: kann kein Fenster öffnen: %s\n",
                 qPrintable(cause(held)));
    std::_Exit(EXIT_FAILURE);
}

} // namespace

StartupMessages::StartupMessages()
    : previous_(qInstallMessageHandler(hold))
{
}

StartupMessages::~StartupMessages()
{
    qInstallMessageHandler(previous_);
    for (const Message& message : std::exchange(held, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message.formatted));
}
