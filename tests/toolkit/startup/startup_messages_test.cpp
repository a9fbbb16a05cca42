// What Qt says while the platform starts is held back and passed on once it
// has started, from whichever thread Qt said it.
#include "toolkit/startup/startup_messages.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

// Eight threads of 5000 messages and one line written directly make 40001 line breaks; a lost
// message would make the count smaller.
TEST(StartupMessages, PassesOnWhatEveryThreadSaid)
{
    constexpr int Threads = 8;
    constexpr int MessagesEach = 5000;
    // Static, so that the handler can name it without a capture.
    static StartupMessages startup;
    // Before begin, so that what end passes on lands in the captured text.
    testing::internal::CaptureStderr();
    {
        startup.begin(nullptr, [](QtMsgType type, const QMessageLogContext& context,
                                  const QString& text) { startup.hold(type, context, text); });
        std::vector<std::thread> threads;
        // Released together, so that they write at once.
        std::latch start(Threads);
        for (int t = 0; t < Threads; ++t) {
            // Takes `t` by value, as the loop goes on changing it. The latch can be shared by
            // reference because the threads are joined before it goes.
            threads.emplace_back([t, &start] {
                start.arrive_and_wait();
                for (int i = 0; i < MessagesEach; ++i)
                    qWarning("thread %d message %d", t, i);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // Written while Qt's messages are still held, so it has to come out ahead of them.
        std::fputs("a library's own line\n", stderr);
        startup.end();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), Threads * MessagesEach + 1);
    // The line break belongs to the search: without it "message 4990" would match too.
    EXPECT_NE(said.find("thread 7 message 499\n"), std::string::npos);
    EXPECT_EQ(said.find("a library's own line\n"), 0U) << "passed on first";
}

// What Qt said before the platform gave up, one message a string: "W " a
// warning, "C " a critical error, "F " a fatal one. Qt 6.4 and Qt 6.8 word the
// same failures otherwise; the reason named is the most telling of them.
struct SaidCase {
    const char* name;
    // The letter gives the type; the text starts at the third character.
    std::vector<const char*> said;
    // A regular expression, so parentheses in it are escaped.
    const char* reason;
};

// Runs in the child process of a death test, which giveUp is expected to end with exit code 1.
void giveUpAfter(const std::vector<const char*>& said)
{
    static StartupMessages startup;
    startup.begin(
        [](const TStartupFailure& failure) {
            // The full stop marks the end of the reason, so that a longer one does not match.
            std::fprintf(stderr, "reason: %s.\n", failure.at(0).reason.c_str());
        },
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            startup.hold(type, context, text);
        });
    for (const char* message : said) {
        const QMessageLogContext context;
        const QtMsgType type = message[0] == 'W'   ? QtWarningMsg
                               : message[0] == 'C' ? QtCriticalMsg
                                                   : QtFatalMsg;
        // Handed over directly, since Qt ends the program after a fatal message sent through
        // qFatal.
        startup.hold(type, context, QString(message + 2));
    }
    startup.giveUp();
}

// A message that names the device wins, be it the warning or the fatal one; with unknown words an
// error beats an earlier remark, and among remarks the last counts.
TEST(StartupMessagesDeathTest, NameTheMostTellingReason)
{
    const SaidCase cases[] = {
        {"Qt 6.4, linuxfb", {"W Failed to open framebuffer /dev/fb9 (No such file)"},
         "Failed to open framebuffer /dev/fb9 \\(No such file\\)"},
        {"Qt 6.8, linuxfb",
         {"W Failed to open framebuffer /dev/fb9 (No such file)",
          "W linuxfb: Failed to initialize screen", "W no screens available, assuming 24-bit color"},
         "Failed to open framebuffer /dev/fb9 \\(No such file\\)"},
        {"Qt 6.4, eglfs",
         {"W QStandardPaths: XDG_RUNTIME_DIR not set",
          "F Could not open DRM device /dev/dri/card9 (No such file)"},
         "Could not open DRM device /dev/dri/card9 \\(No such file\\)"},
        {"Qt 6.8, eglfs",
         {"W Could not open DRM device /dev/dri/card9 (No such file)",
          "F Could not open DRM device"},
         "Could not open DRM device /dev/dri/card9 \\(No such file\\)"},
        {"unknown words: the error, not a remark before it",
         {"W no screens available, assuming 24-bit color", "C The panel is gone"},
         "The panel is gone"},
        {"remarks only: the last", {"W one remark", "W another remark"}, "another remark"},
    };
    for (const SaidCase& c : cases) {
        // Each case gets a process of its own, and so a fresh static object in giveUpAfter.
        EXPECT_EXIT(giveUpAfter(c.said), testing::ExitedWithCode(1),
                    std::string("reason: ") + c.reason + "\\.")
            << c.name;
    }
}

} // namespace
