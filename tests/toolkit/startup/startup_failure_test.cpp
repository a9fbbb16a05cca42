// Where no window can open, the toolkit tells why as a value; and the words of
// Qt's that it tells the causes apart by are still Qt's words.
#include "toolkit/application.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Sets the display settings of one case, "NAME=value ...", with the others
// unset and the runtime directory an empty one, where Qt finds no Wayland
// display to guess. In the process a death test starts, never in the test's own.
void useDisplaySettings(const std::string& settings, const QTemporaryDir& runtime)
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"})
        unsetenv(variable);
    setenv("XDG_RUNTIME_DIR", qPrintable(runtime.path()), 1);
    std::istringstream assignments(settings);
    for (std::string assignment; assignments >> assignment;) {
        const auto equals = assignment.find('=');
        setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
    }
}

std::string describe(const TStartupFailure& failure)
{
    std::string text;
    for (const TStartupFault& fault : failure) {
        text += "[kind " + std::to_string(static_cast<int>(fault.kind)) + " name " + fault.name +
                (fault.guessed ? " guessed" : "") + " reason " + fault.reason + "]";
    }
    return text;
}

// Opens the display under the settings; exits with 1 when the toolkit reports
// the expected failure, and with 2 when it reports another.
void initializeUnder(const std::string& settings, const QTemporaryDir& runtime,
                     const TStartupFailure& expected)
{
    useDisplaySettings(settings, runtime);
    Application.OnStartupFailure = [expected](const TStartupFailure& failure) {
        if (failure != expected) {
            std::fprintf(stderr, "reported %s\n", describe(failure).c_str());
            std::_Exit(2);
        }
        std::fprintf(stderr, "reported as expected\n");
    };
    Application.Initialize();
}

using enum TStartupFault::TKind;

// A runtime directory of the test's own, empty: a desktop session's does not count.
class OwnRuntimeDirectory : public testing::Test {
  protected:
    QTemporaryDir runtime;
};
using StartupFailureDeathTest = OwnRuntimeDirectory;
using QtStartupWordingDeathTest = OwnRuntimeDirectory;

// No display is reachable here: no X server listens on :1999, and the runtime
// directory holds no Wayland socket.
TEST_F(StartupFailureDeathTest, NamesTheCauseForEachPlatformTried)
{
    ASSERT_TRUE(runtime.isValid());
    const std::string noFramebuffer = runtime.filePath("fb0").toStdString();
    const struct {
        std::string settings;
        TStartupFailure failure;
    } cases[] = {
        {"", {{NoDisplay, "", false, ""}}},
        {"DISPLAY=:1999", {{XDisplay, ":1999", false, ""}}},
        {"WAYLAND_DISPLAY=wayland-1999", {{WaylandDisplay, "wayland-1999", false, ""}}},
        {"DISPLAY=:1999 WAYLAND_DISPLAY=wayland-1999",
         {{WaylandDisplay, "wayland-1999", false, ""}, {XDisplay, ":1999", false, ""}}},
        {"QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-1999", {{XDisplay, "", true, ""}}},
        // Every Wayland plugin, not only the one called "wayland".
        {"QT_QPA_PLATFORM=wayland-egl WAYLAND_DISPLAY=wayland-1999",
         {{WaylandDisplay, "wayland-1999", false, ""}}},
        {"QT_QPA_PLATFORM=wayland-egl DISPLAY=:1999", {{WaylandDisplay, "wayland-0", true, ""}}},
        {"QT_QPA_PLATFORM=xbc", {{PluginMissing, "xbc", false, ""}}},
        {"QT_QPA_PLATFORM=xbc;xcb DISPLAY=:1999",
         {{PluginMissing, "xbc", false, ""}, {XDisplay, ":1999", false, ""}}},
        {"QT_QPA_PLATFORM=linuxfb:fb=" + noFramebuffer + " QT_QPA_FB_DISABLE_INPUT=1",
         {{PluginFailed, "linuxfb", false,
           "Failed to open framebuffer " + noFramebuffer + " (No such file or directory)"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(initializeUnder(c.settings, runtime, c.failure), testing::ExitedWithCode(1),
                    "reported as expected")
            << c.settings;
    }
}

// Qt started as a program without the toolkit starts it, saying what it says.
void startQtUnder(const std::string& settings, const QTemporaryDir& runtime)
{
    useDisplaySettings(settings, runtime);
    int argc = 1;
    char name[] = "toolkit_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
}

// The words of Qt's by which the toolkit tells the causes apart. A Qt that
// words them otherwise fails here rather than leaving its raw text to users.
TEST_F(QtStartupWordingDeathTest, IsWhatTheToolkitRecognises)
{
    ASSERT_TRUE(runtime.isValid());
    const std::pair<const char*, const char*> cases[] = {
        {"QT_QPA_PLATFORM=xbc", "Could not find the Qt platform plugin \"xbc\""},
        {"QT_QPA_PLATFORM=xcb DISPLAY=:1999", "could not connect to display"},
        {"QT_QPA_PLATFORM=xcb DISPLAY=:1999", "Could not load the Qt platform plugin \"xcb\""},
        {"QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-1999", "Failed to create wl_display"},
        {"QT_QPA_PLATFORM=xbc", "This application failed to start because"},
    };
    for (const auto& [settings, words] : cases)
        EXPECT_DEATH(startQtUnder(settings, runtime), words) << settings;
}

} // namespace
