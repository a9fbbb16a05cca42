#include "lone_button_fixture.h"

#include <set>
#include <vector>

namespace {

struct Touch {
    int finger;
    // Down on the button or on the window outside it, or up.
    bool down;
    bool onButton;
    std::int64_t afterMs;
    // Just beside the button, handed to it all the same.
    bool beside = false;
};

constexpr bool Down = true;
constexpr bool Up = false;
constexpr bool OnTheButton = true;
constexpr bool Elsewhere = false;
constexpr bool Beside = true;

struct TouchCase {
    const char* name;
    std::vector<Touch> touches;
};

// Each finger that goes down on the button is a click at its stamp, whatever
// other fingers rest on the window and whether Qt makes mouse events of it
// too; one elsewhere is none. The button is drawn down while a finger holds it.
TEST_F(LoneButtonTest, EachFingerDownOnTheButtonIsAClick)
{
    const TouchCase cases[] = {
        {"OneFingerTaps",
         {{1, Down, OnTheButton, 0},
          {1, Up, {}, 80},
          {1, Down, OnTheButton, 900},
          {1, Up, {}, 60}}},
        {"AnotherFingerRestsElsewhere",
         {{1, Down, Elsewhere, 0},
          {2, Down, OnTheButton, 500},
          {2, Up, {}, 70},
          {3, Down, OnTheButton, 700},
          {3, Up, {}, 50},
          {1, Up, {}, 100}}},
        {"TwoFingersOnTheButtonOverlap",
         {{1, Down, OnTheButton, 0},
          {2, Down, OnTheButton, 40},
          {1, Up, {}, 60},
          {1, Down, OnTheButton, 300},
          {2, Up, {}, 20},
          {1, Up, {}, 20}}},
        {"AFingerTapsElsewhereWhileOneHoldsTheButton",
         {{1, Down, OnTheButton, 0}, {2, Down, Elsewhere, 300}, {2, Up, {}, 100}, {1, Up, {}, 50}}},
        {"AFingerTapsBesideTheButtonWhileOneHoldsIt",
         {{1, Down, OnTheButton, 0},
          {2, Down, OnTheButton, 300, Beside},
          {2, Up, {}, 100},
          {1, Up, {}, 50}}},
        {"TheFirstFingerLiftsAndAThirdTaps",
         {{1, Down, OnTheButton, 0},
          {2, Down, Elsewhere, 200},
          {1, Up, {}, 100},
          {3, Down, OnTheButton, 400},
          {3, Up, {}, 60},
          {2, Up, {}, 10}}},
    };
    for (const bool asMouseToo : {false, true}) {
        for (const TouchCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (asMouseToo ? ", as mouse too" : ""));
            alsoAsMouse = asMouseToo;
            std::set<int> onButton;
            now += 2000;
            for (const Touch& touch : c.touches) {
                now += touch.afterMs;
                if (touch.down) {
                    touchDown(touch.finger, touch.onButton, touch.beside);
                    if (touch.onButton && !touch.beside) {
                        onButton.insert(touch.finger);
                        expectPress();
                    }
                } else {
                    touchUp(touch.finger);
                    onButton.erase(touch.finger);
                }
                EXPECT_EQ(pressTimes, expected);
                EXPECT_EQ(button->isDown(), !onButton.empty());
            }
        }
    }
}

} // namespace
