#pragma once

#include "toolkit/startup_failure.h"

#include <QtGlobal>

#include <functional>

// Holds back what Qt says while the platform starts or the main window first
// opens, for as long as it lives. When Qt gives up, it hands the causes to
// `onFailure` and ends the process with status 1; without `onFailure` Qt
// reports it in its own words. Otherwise it passes on what it held back when
// it ends.
class StartupMessages {
  public:
    explicit StartupMessages(std::function<void(const TStartupFailure&)> onFailure);
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    // The platform started but cannot work: reports it as Qt would have given
    // up, with what Qt said so far. Without `onFailure` nothing happens, and Qt
    // gives up on its own later.
    void GiveUp() const;
};
