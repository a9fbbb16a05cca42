/*
 * Points descriptor 2 at a file in memory and keeps a duplicate of the old target, which release()
 * puts back before it copies the held bytes out or drops them.
 */
#include "toolkit/startup/held_stderr.h"

#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

HeldStderr::HeldStderr()
{
    std::fflush(stderr);
    held_ = memfd_create("startup-stderr", MFD_CLOEXEC);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (held_ < 0 || saved_ < 0 || dup2(held_, STDERR_FILENO) < 0)
        release(false);
}

HeldStderr::~HeldStderr()
{
    release(true);
}

void HeldStderr::release(bool passOn)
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
        // Writing left the file's offset at its end, so the copy reads by position, from 0.
        const ssize_t read = pread(held_, buffer, sizeof buffer, at);
        if (read <= 0 || write(STDERR_FILENO, buffer, static_cast<size_t>(read)) != read)
            break;
        at += read;
    }
    close(std::exchange(held_, -1));
}
