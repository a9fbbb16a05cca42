#pragma once

#include "toolkit/clipboard/transfer.h"

#include <QSocketNotifier>

// A reading of the text that the owner writes into a pipe, as it comes.
// Closing the pipe tells the owner that the rest is not wanted.
class PipeTransfer : public Transfer {
  public:
    // Takes the pipe's end, which must not block.
    PipeTransfer(int pipe, qsizetype mostBytes, Answer answer);
    ~PipeTransfer() override;

  private:
    void readAll();
    void letGo() override;

    int pipe_;
    QSocketNotifier notifier_;
};
