// Run by display_server_test.sh against display servers reached in several
// ways: whether the server counts as on this machine, and whether the
// application, once started, times input by the server's stamps as such.
#include "toolkit/application.h"
#include "toolkit/presses/display_server.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

TEST(DisplayServer, ALocalConnectionIsThisMachineTheNetworkMayNotBe)
{
    const char* expected = std::getenv("EXPECT_ON_THIS_MACHINE");
    if (!expected)
        GTEST_SKIP() << "display_server_test.sh says what to expect of which display";
    const bool onThisMachine = std::string_view(expected) == "yes";
    // The test owns the platform, as the window tests do; the toolkit starts on it.
    int argc = 1;
    char name[] = "toolkit_tests";
    char* argv[] = {name, nullptr};
    const QGuiApplication platform(argc, argv);
    Application.Initialize();
    EXPECT_EQ(displayServerOnThisMachine(), onThisMachine)
        << qPrintable(QGuiApplication::platformName());

    // Input stamped a minute ago: on this machine's clock it happened then;
    // on another machine's clock that stamp only shows the clocks' offset.
    InputClock& clock = Application.Clock();
    const DisplayStamp minuteAgo =
        DisplayStamp::at(MonotonicClock::now().time_since_epoch()) - std::chrono::minutes(1);
    const auto ageMs = (clock.now() - clock.timeOfInput(minuteAgo)).count();
    if (onThisMachine)
        EXPECT_NEAR(ageMs, 60'000, 1'000);
    else
        EXPECT_NEAR(ageMs, 0, 1'000);
}

} // namespace
