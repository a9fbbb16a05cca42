#include "toolkit/startup_messages.h"

#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

struct HeldMessage {
    QtMsgType type;
    QString text;
    QString formatted;
};

// Standard error, held in a file in memory: what the libraries below Qt
// print themselves (the Wayland client library, say) is passed on only when
// the platform starts.
class HeldStderr {
  public:
    HeldStderr()
    {
        std::fflush(stderr);
        held_ = memfd_create("startup-stderr", MFD_CLOEXEC);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (held_ < 0 || saved_ < 0 || dup2(held_, STDERR_FILENO) < 0)
            release(false);
    }
    ~HeldStderr() { release(true); }
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Standard error back where it was, with or without what it held.
    void release(bool passOn)
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(std::exchange(saved_, -1));
        }
        if (held_ < 0)
            return;
        char buffer[4096];
        for (off_t at = 0; passOn;) {
            const ssize_t read = pread(held_, buffer, sizeof buffer, at);
            if (read <= 0 || write(STDERR_FILENO, buffer, static_cast<size_t>(read)) != read)
                break;
            at += read;
        }
        close(std::exchange(held_, -1));
    }

  private:
    int held_ = -1;
    int saved_ = -1;
};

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

QString firstLine(const HeldMessage& message)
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
std::string reason(const std::vector<HeldMessage>& messages)
{
    const auto error = std::find_if(messages.begin(), messages.end(), [](const HeldMessage& m) {
        return m.type == QtCriticalMsg || m.type == QtFatalMsg;
    });
    if (error != messages.end()) {
        const QString said = firstLine(*error);
        const auto named = std::find_if(messages.begin(), error, [&said](const HeldMessage& m) {
            return m.type == QtWarningMsg && m.text.startsWith(said) && m.text != said;
        });
        return firstLine(named != error ? *named : *error).toStdString();
    }
    const auto failure = std::find_if(messages.begin(), messages.end(), [](const HeldMessage& m) {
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

TStartupFault failed(const QString& plugin, const std::vector<HeldMessage>& messages)
{
    const auto said = [&messages](const char* text) {
        return std::any_of(messages.begin(), messages.end(),
                           [text](const HeldMessage& m) { return m.text.startsWith(text); });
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
TStartupFailure causes(const std::vector<HeldMessage>& messages)
{
    TStartupFailure found;
    std::vector<HeldMessage> attempt;
    for (const HeldMessage& message : messages) {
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

TStartupFailure failure(const std::vector<HeldMessage>& messages)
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

} // namespace

StartupMessages::StartupMessages() = default;
StartupMessages::~StartupMessages() = default;

void StartupMessages::Begin(std::function<void(const TStartupFailure&)> onFailure,
                            QtMessageHandler handler)
{
    const std::lock_guard lock(lock_);
    reportFailure_ = std::move(onFailure);
    stderr_ = std::make_unique<HeldStderr>();
    passOn_ = qInstallMessageHandler(handler);
}

void StartupMessages::End()
{
    qInstallMessageHandler(passOn_);
    const std::lock_guard lock(lock_);
    reportFailure_ = nullptr;
    passOnHeld();
}

void StartupMessages::GiveUp()
{
    const std::lock_guard lock(lock_);
    if (reportFailure_)
        report();
}

void StartupMessages::Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(lock_);
    if (type != QtFatalMsg) {
        messages_.push_back({type, text, qFormatLogMessage(type, context, text)});
        return;
    }
    if (!reportFailure_) {
        passOnHeld();
        passOn_(type, context, text);
        return;
    }
    messages_.push_back({type, text, {}});
    report();
}

void StartupMessages::passOnHeld()
{
    stderr_.reset();
    for (const HeldMessage& message : std::exchange(messages_, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message.formatted));
}

void StartupMessages::report()
{
    // What the libraries printed is dropped: the failure says it in one line.
    stderr_->release(false);
    reportFailure_(failure(messages_));
    std::_Exit(EXIT_FAILURE);
}
