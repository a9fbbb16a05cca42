#pragma once

#include <QtGlobal>

// Holds back what Qt says while the platform starts or the main window first
// opens, for as long as it lives. When Qt gives up, it prints the cause in one
// line on stderr instead of Qt's several, and ends the process with status 1;
// otherwise it prints what it held back when it ends.
class StartupMessages {
  public:
    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

  private:
    QtMessageHandler previous_;
};
