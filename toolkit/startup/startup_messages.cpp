/*
 * Queues Qt's messages from begin() on, while a HeldStderr catches what is written straight to
 * standard error. The queue leaves by one of two ways: passOnHeld() prints it, or report() turns
 * it into causes for the callback and ends the process. A fatal message takes the second way only
 * while a callback is set.
 */
#include "toolkit/startup/startup_messages.h"

#include "toolkit/startup/held_stderr.h"
#include "toolkit/startup/startup_causes.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

struct HeldMessage {
    QtMessage said;
    // The line Qt would have printed.
    QString formatted;
};

StartupMessages::StartupMessages() = default;
StartupMessages::~StartupMessages() = default;

void StartupMessages::begin(std::function<void(const TStartupFailure&)> onFailure,
                            QtMessageHandler handler)
{
    const std::lock_guard lock(lock_);
    reportFailure_ = std::move(onFailure);
    stderr_ = std::make_unique<HeldStderr>();
    passOn_ = qInstallMessageHandler(handler);
}

void StartupMessages::end()
{
    qInstallMessageHandler(passOn_);
    const std::lock_guard lock(lock_);
    reportFailure_ = nullptr;
    passOnHeld();
}

void StartupMessages::giveUp()
{
    // The lock is recursive because the callback runs under it, and a Qt message from there enters
    // hold() again.
    const std::lock_guard lock(lock_);
    if (reportFailure_)
        report();
}

void StartupMessages::hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(lock_);
    if (type != QtFatalMsg) {
        messages_.push_back({{type, text}, qFormatLogMessage(type, context, text)});
        return;
    }
    if (!reportFailure_) {
        // The held lines go out first, so they precede the fatal one.
        passOnHeld();
        passOn_(type, context, text);
        return;
    }
    messages_.push_back({{type, text}, {}});
    report();
}

void StartupMessages::passOnHeld()
{
    // Puts standard error back first; otherwise the lines below would land in the file in memory.
    stderr_.reset();
    for (const HeldMessage& message : std::exchange(messages_, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message.formatted));
}

void StartupMessages::report()
{
    // What the libraries printed is dropped: the failure says it in one line.
    stderr_->release(false);
    std::vector<QtMessage> said;
    said.reserve(messages_.size());
    for (const HeldMessage& message : messages_)
        said.push_back(message.said);
    reportFailure_(startupFailureFrom(said));
    std::_Exit(EXIT_FAILURE);
}
