// What Qt says while the platform starts is held back and passed on once it
// has started, from whichever thread Qt said it.
#include "toolkit/startup_messages.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <algorithm>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(StartupMessages, PassesOnWhatEveryThreadSaid)
{
    constexpr int Threads = 8;
    constexpr int MessagesEach = 5000;
    static StartupMessages startup;
    testing::internal::CaptureStderr();
    {
        startup.Begin(nullptr, [](QtMsgType type, const QMessageLogContext& context,
                                  const QString& text) { startup.Hold(type, context, text); });
        std::vector<std::thread> threads;
        // Released together, so that they write at once.
        std::latch start(Threads);
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([t, &start] {
                start.arrive_and_wait();
                for (int i = 0; i < MessagesEach; ++i)
                    qWarning("thread %d message %d", t, i);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        std::fputs("a library's own line\n", stderr);
        startup.End();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), Threads * MessagesEach + 1);
    EXPECT_NE(said.find("thread 7 message 499\n"), std::string::npos);
    EXPECT_EQ(said.find("a library's own line\n"), 0U) << "passed on first";
}

} // namespace
