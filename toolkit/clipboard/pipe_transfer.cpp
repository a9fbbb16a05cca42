#include "toolkit/clipboard/pipe_transfer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

PipeTransfer::PipeTransfer(int pipe, qsizetype mostBytes, Answer answer)
    : Transfer(mostBytes, std::move(answer)),
      pipe_(pipe),
      notifier_(pipe, QSocketNotifier::Read)
{
    connect(&notifier_, &QSocketNotifier::activated, this, &PipeTransfer::readAll);
}

PipeTransfer::~PipeTransfer()
{
    if (reading())
        letGo();
}

// What the pipe holds now, as far as there is room for it.
void PipeTransfer::readAll()
{
    std::array<char, 65536> part;
    for (;;) {
        const auto size = std::min<qsizetype>(part.size(), room());
        const ssize_t got = read(pipe_, part.data(), static_cast<std::size_t>(size));
        if (got > 0) {
            heard();
            take({part.data(), got});
            if (room() == 0) {
                finish(false);
                return;
            }
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && errno == EAGAIN) {
            return;
        } else {
            // The owner closed its end, or the pipe broke: that is all.
            finish(true);
            return;
        }
    }
}

void PipeTransfer::letGo()
{
    notifier_.setEnabled(false);
    close(pipe_);
}
