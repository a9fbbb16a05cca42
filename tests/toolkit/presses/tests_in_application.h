#pragma once

#include "toolkit/presses/stamp_keeping_application.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

// The main of a test program whose tests need the application the program
// runs on, which keeps the key events' stamps: runs the tests in it, once
// `startUp` has started it. The tests own the application, so that it ends
// before the statics.
inline int runTestsInApplication(int argc, char** argv, std::function<void()> startUp = [] {})
{
    class OwnApplication : public ::testing::Environment {
      public:
        OwnApplication(char* name, std::function<void()> startUp)
            : argv_{name, nullptr},
              startUp_(std::move(startUp))
        {
        }

        void SetUp() override
        {
            application_ = std::make_unique<StampKeepingApplication>(argc_, argv_);
            startUp_();
        }
        void TearDown() override { application_.reset(); }

      private:
        int argc_ = 1;
        char* argv_[2];
        std::function<void()> startUp_;
        std::unique_ptr<StampKeepingApplication> application_;
    };
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new OwnApplication(argv[0], std::move(startUp)));
    return RUN_ALL_TESTS();
}
