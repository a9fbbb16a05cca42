// Run by display_server_test.sh against an X server reached both ways.
#include "toolkit/display_server.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

TEST(DisplayServer, ALocalSocketIsThisMachineTheNetworkMayNotBe)
{
    const char* expected = std::getenv("EXPECT_ON_THIS_MACHINE");
    if (!expected)
        GTEST_SKIP() << "display_server_test.sh says what to expect of which display";
    int argc = 1;
    char name[] = "toolkit_tests";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    EXPECT_EQ(DisplayServerOnThisMachine(), std::string_view(expected) == "yes")
        << qPrintable(qEnvironmentVariable("DISPLAY"));
}

// The delay that the X server was started with (Xvfb -ardelay), as XKB
// reports it.
TEST(DisplayServer, KeyRepeatDelayIsTheServers)
{
    const char* expected = std::getenv("EXPECT_KEY_REPEAT_DELAY_MS");
    if (!expected)
        GTEST_SKIP() << "display_server_test.sh starts the server with a repeat delay";
    int argc = 1;
    char name[] = "toolkit_tests";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    EXPECT_EQ(KeyRepeatDelay(), std::optional(std::chrono::milliseconds(std::atoi(expected))));
}

} // namespace
