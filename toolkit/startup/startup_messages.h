#pragma once

#include "toolkit/startup/startup_failure.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct HeldMessage;
class HeldStderr;

// Holds back what Qt says while the platform starts or the main window first
// opens, from any thread. When Qt gives up, it hands the causes to
// `onFailure` and ends the process with status 1; without `onFailure` Qt
// reports it in its own words. Otherwise it passes on what it held back at
// the end.
class StartupMessages {
  public:
    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    // Holds back from now on. Qt's message handler is a plain function:
    // `handler` is one that hands what Qt says to hold() of this object.
    void begin(std::function<void(const TStartupFailure&)> onFailure, QtMessageHandler handler);
    // Passes on what it held back, and Qt's messages go where they went before.
    void end();
    void hold(QtMsgType type, const QMessageLogContext& context, const QString& text);

    // The platform started but cannot work: reports it as Qt would have given
    // up, with what Qt said so far. Without `onFailure` nothing happens, and Qt
    // gives up on its own later.
    void giveUp();

  private:
    void passOnHeld();
    [[noreturn]] void report();

    std::recursive_mutex lock_;
    std::vector<HeldMessage> messages_;
    std::function<void(const TStartupFailure&)> reportFailure_;
    QtMessageHandler passOn_ = nullptr;
    std::unique_ptr<HeldStderr> stderr_;
};
