// The window tests' main: they own the QApplication, and start it as the
// program does.
#include "measurement/number_text.h"
#include "toolkit/application.h"
#include "toolkit/decimal_separator.h"
#include "toolkit/presses/stamp_keeping_application.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests own the QApplication, so that it ends before the program's statics.
class QtEnvironment : public ::testing::Environment {
    void SetUp() override
    {
        application = std::make_unique<StampKeepingApplication>(argc, argv);
        Application.Initialize();
        SetDecimalSeparator(UserDecimalSeparator());
    }
    void TearDown() override { application.reset(); }

    int argc = 1;
    char name[13] = "window_tests";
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
