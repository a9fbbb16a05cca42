// The lone button tests' main: they own the application, the one the
// program runs on, which keeps the key events' stamps.
#include "toolkit/presses/stamp_keeping_application.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests own the QApplication, so that it ends before the statics.
class QtEnvironment : public ::testing::Environment {
    void SetUp() override { application = std::make_unique<StampKeepingApplication>(argc, argv); }
    void TearDown() override { application.reset(); }

    int argc = 1;
    char name[19] = "press_button_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<StampKeepingApplication> application;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
    return RUN_ALL_TESTS();
}
