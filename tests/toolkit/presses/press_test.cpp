// Each way of pressing the lone button: one click for each physical press, at
// the press's own time, however the display server stamps, repeats and
// delivers it.
#include "lone_button_fixture.h"

#include <QMenu>
#include <qpa/qwindowsysteminterface.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// The click comes as the button goes down, however long it is held and
// whether the press is of a key or the mouse button.
TEST_F(LoneButtonTest, EachPressClicksAtOnce)
{
    const struct {
        Input input;
        std::int64_t afterMs;
        std::int64_t holdMs;
    } presses[] = {
        {Input::Mouse, 0, 250},    {Input::Space, 1500, 50},        {Input::Mouse, 2000, 240},
        {Input::Space, 900, 3000}, {Input::Return, 3510, 120},      {Input::Space, 40, 20},
        {Input::Mouse, 30, 10},    {Input::KeypadEnter, 20'000, 8}, {Input::Mouse, 10, 60},
    };
    for (const auto& press : presses) {
        now = expected.empty() ? now + press.afterMs : expected.back() + press.afterMs;
        down(press.input);
        expectPress();
        EXPECT_EQ(pressTimes, expected) << "while held";
        now += press.holdMs;
        up(press.input);
    }
    EXPECT_EQ(pressTimes, expected);
}

// Two lanes, two hands or two observers: a press that begins while another is
// held is a click of its own, and so is the held one's successor.
TEST_F(LoneButtonTest, OverlappingPressesAreAClickEach)
{
    const Input inputs[] = {Input::Mouse, Input::Space, Input::Return, Input::KeypadEnter,
                            Input::Select};
    for (const Input first : inputs) {
        for (const Input second : inputs) {
            if (first == second)
                continue;
            SCOPED_TRACE(testing::Message() << "first " << first << ", second " << second);
            now += 900;
            down(first);
            expectPress();
            now += 40;
            down(second);
            expectPress();
            now += 110;
            up(first);
            now += 40;
            up(second);
            EXPECT_EQ(pressTimes, expected);
        }
    }
    // Alternating keys, each held past the next one's press.
    for (int i = 0; i < 10; ++i) {
        const Input key = i % 2 ? Input::Return : Input::Space;
        now += 100;
        down(key);
        expectPress();
        now += 50;
        if (i > 0)
            up(i % 2 ? Input::Space : Input::Return);
    }
    EXPECT_EQ(pressTimes, expected);
}

// The second press of a double click comes as a double-click event, with or
// without a press event before it.
TEST_F(LoneButtonTest, DoubleClickIsTwoClicks)
{
    for (const bool withPress : {false, true}) {
        SCOPED_TRACE(withPress);
        now += 1000;
        sendMouse(QEvent::MouseButtonPress);
        expectPress();
        now += 60;
        sendMouse(QEvent::MouseButtonRelease);
        now += 120;
        if (withPress)
            sendMouse(QEvent::MouseButtonPress);
        sendMouse(QEvent::MouseButtonDblClick);
        expectPress();
        now += 60;
        sendMouse(QEvent::MouseButtonRelease);
        EXPECT_EQ(pressTimes, expected);
    }
}

// A held key makes one click, whichever way the display server repeats it;
// a new press right after its release makes another.
TEST_F(LoneButtonTest, HeldKeyIsOneClick)
{
    // Repeats as presses marked as such, as presses only, or as release and
    // press pairs with one stamp; those Qt may leave unmarked, and on a busy
    // machine they may reach the program a while apart.
    enum Repeat { Marked, PressesOnly, UnmarkedPairs, UnmarkedPairsApart };
    const char* const repeatNames[] = {"marked", "presses only", "unmarked pairs",
                                       "unmarked pairs apart"};
    for (const Input key : {Input::Space, Input::Return, Input::KeypadEnter, Input::Select}) {
        for (const Repeat repeat : {Marked, PressesOnly, UnmarkedPairs, UnmarkedPairsApart}) {
            SCOPED_TRACE(testing::Message() << "key " << key << ", repeat " << repeatNames[repeat]);
            now += 1000;
            down(key);
            expectPress();
            for (int i = 0; i < 30; ++i) {
                now += 33;
                if (repeat != PressesOnly)
                    sendKey(QEvent::KeyRelease, keyOf(key), repeat == Marked);
                if (repeat == UnmarkedPairsApart)
                    QTest::qWait(15);
                sendKey(QEvent::KeyPress, keyOf(key), repeat == Marked);
            }
            now += 100;
            up(key);
            EXPECT_EQ(pressTimes, expected);
            now += 60;
            down(key);
            expectPress();
            up(key);
            EXPECT_EQ(pressTimes, expected);
        }
    }
}

// Remote controls and presenters press with Select ("OK"): timed by its
// stamp, however late the program gets to it.
TEST_F(LoneButtonTest, SelectIsTimedByItsStamp)
{
    for (const std::int64_t late : {0, 300, 40, 250}) {
        now += 1000;
        lateMs = late;
        down(Input::Select);
        expectPress();
        now += 90;
        up(Input::Select);
    }
    EXPECT_EQ(pressTimes, expected);
}

// Keys are known by their scan code, which X and Wayland give: Space goes
// down, Shift goes down, and on layouts with a no-break space on Shift+Space
// Space repeats and comes up as that.
TEST_F(LoneButtonTest, ShiftDuringAHoldLeavesNoKeyDown)
{
    const quint32 space = scanCodeOf(Input::Space);
    for (const bool repeats : {false, true}) {
        SCOPED_TRACE(repeats);
        now += 1000;
        sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
        expectPress();
        now += 800;
        for (int i = 0; repeats && i < 10; ++i) {
            now += 40;
            sendKey(QEvent::KeyPress, Qt::Key_nobreakspace, false, space);
        }
        now += 30;
        sendKey(QEvent::KeyRelease, Qt::Key_nobreakspace, false, space);
        EXPECT_FALSE(button->isDown());
        now += 150;
        sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
        expectPress();
        now += 80;
        sendKey(QEvent::KeyRelease, Qt::Key_Space, false, space);
        EXPECT_EQ(pressTimes, expected);
    }
}

// Space is held past the repeat delay and released while another client
// grabs the keyboard (a screen locker, an overview, a pop-up): on X the
// window hears of the grab but not of the release, and Qt tells the widgets
// nothing. The presses after it are a click each.
TEST_F(LoneButtonTest, ReleaseTakenByAGrabSwallowsNoLaterPress)
{
    const quint32 space = scanCodeOf(Input::Space);
    now += 1000;
    sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
    expectPress();
    // Repeated as presses only, as X does with detectable auto-repeat.
    now += repeatDelayMs();
    for (int i = 0; i < 20; ++i) {
        sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
        now += 40;
    }
    for (int i = 0; i < 3; ++i) {
        now += 1000;
        sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
        expectPress();
        now += 90;
        sendKey(QEvent::KeyRelease, Qt::Key_Space, false, space);
    }
    EXPECT_EQ(pressTimes, expected);
    EXPECT_FALSE(button->isDown());
}

// The focus leaves the button while a key is down on it, and comes back.
TEST_F(LoneButtonTest, KeyHeldWhileTheFocusLeaves)
{
    enum Meanwhile { ReleasedElsewhere, RepeatsMarked, RepeatsAsUnmarkedPairs };
    const char* const meanwhileNames[] = {"released elsewhere", "repeats marked",
                                          "repeats as unmarked pairs"};
    for (const Meanwhile meanwhile : {ReleasedElsewhere, RepeatsMarked, RepeatsAsUnmarkedPairs}) {
        SCOPED_TRACE(meanwhileNames[meanwhile]);
        now += 1000;
        down(Input::Return);
        expectPress();
        elsewhere.setFocus(Qt::TabFocusReason);
        if (meanwhile == ReleasedElsewhere)
            up(Input::Return);
        button->setFocus(Qt::BacktabFocusReason);
        for (int i = 0; meanwhile != ReleasedElsewhere && i < 10; ++i) {
            now += 33;
            if (meanwhile == RepeatsAsUnmarkedPairs)
                up(Input::Return);
            sendKey(QEvent::KeyPress, Qt::Key_Return, meanwhile == RepeatsMarked);
        }
        now += 200;
        if (meanwhile == ReleasedElsewhere) {
            down(Input::Return);
            expectPress();
        }
        up(Input::Return);
        EXPECT_EQ(pressTimes, expected);
    }
}

// A click that no press made is timed when it arrives; nothing of an earlier
// press is taken for it.
TEST_F(LoneButtonTest, ClickWithoutAPressIsTimedOnArrival)
{
    enum Before { SpaceHeldWhileTheFocusMovesOn, ReturnPressed, MousePressDraggedOff };
    const char* const beforeNames[] = {"Space held while the focus moves on", "Return pressed",
                                       "mouse press dragged off"};
    for (const Before before :
         {SpaceHeldWhileTheFocusMovesOn, ReturnPressed, MousePressDraggedOff}) {
        SCOPED_TRACE(beforeNames[before]);
        now += 1000;
        expectPress();
        switch (before) {
        case SpaceHeldWhileTheFocusMovesOn:
            down(Input::Space);
            elsewhere.setFocus(Qt::TabFocusReason);
            now += 300;
            up(Input::Space);
            break;
        case ReturnPressed:
            keyPress(Qt::Key_Return, 80);
            break;
        case MousePressDraggedOff:
            mousePress(200, {-20, -20});
            break;
        }
        for (const std::int64_t afterMs : {3400, 500}) {
            now += afterMs;
            activate();
            expectPress();
            EXPECT_EQ(pressTimes, expected);
        }
        button->setFocus();
    }
}

// While a menu is open Qt hands it every press of the mouse, wherever the
// display server delivers it: to the menu, which holds the mouse on X and
// Wayland, or to the window under the pointer. A press on the button beside
// the menu closes the menu and clicks at its stamp, and its release lets the
// button up; a press on the menu where it lies over the button is the menu's,
// which keeps it or not as the Qt version has it.
TEST_F(LoneButtonTest, PressWhileAMenuIsOpen)
{
    const QPoint onButton = button->geometry().center();
    const struct {
        const char* name;
        QPoint menuAt;
        bool clicks;
    } menus[] = {{"beside the button", blankSpot(), true},
                 {"over the button", onButton - QPoint(10, 10), false}};
    for (const bool toTheMenu : {true, false}) {
        for (const auto& m : menus) {
            SCOPED_TRACE(testing::Message()
                         << m.name
                         << (toTheMenu ? ", delivered to the menu" : ", delivered to the window"));
            QMenu menu;
            menu.addAction("Kopieren");
            menu.popup(window.mapToGlobal(m.menuAt));
            ASSERT_TRUE(
                QTest::qWaitFor([&menu] { return QApplication::activePopupWidget() == &menu; }));
            now += 1000;
            if (m.clicks)
                expectPress();
            for (const bool down : {true, false}) {
                const QPoint global = window.mapToGlobal(onButton);
                QWidget* receiver =
                    toTheMenu && menu.isVisible() ? static_cast<QWidget*>(&menu) : &window;
                QWindowSystemInterface::handleMouseEvent<
                    QWindowSystemInterface::SynchronousDelivery>(
                    receiver->windowHandle(), stamp(), QPointF(receiver->mapFromGlobal(global)),
                    QPointF(global), down ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                    down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease);
                EXPECT_EQ(pressTimes, expected);
                EXPECT_EQ(button->isDown(), m.clicks && down);
                if (m.clicks) {
                    EXPECT_FALSE(menu.isVisible());
                }
                now += 80;
            }
            menu.close();
        }
    }
}

// Drawn down while anything holds it, whatever lets go first.
TEST_F(LoneButtonTest, IsDrawnDownWhileAnyPressHoldsIt)
{
    const struct {
        const char* step;
        std::function<void()> input;
        bool down;
    } steps[] = {
        {"mouse down", [this] { sendMouse(QEvent::MouseButtonPress); }, true},
        {"Space down too", [this] { sendKey(QEvent::KeyPress, Qt::Key_Space); }, true},
        {"mouse up", [this] { sendMouse(QEvent::MouseButtonRelease); }, true},
        {"Space up", [this] { sendKey(QEvent::KeyRelease, Qt::Key_Space); }, false},
        {"Return down", [this] { sendKey(QEvent::KeyPress, Qt::Key_Return); }, true},
        {"Return up", [this] { sendKey(QEvent::KeyRelease, Qt::Key_Return); }, false},
        {"keypad Enter down", [this] { sendKey(QEvent::KeyPress, Qt::Key_Enter); }, true},
        {"keypad Enter up", [this] { sendKey(QEvent::KeyRelease, Qt::Key_Enter); }, false},
    };
    for (const auto& step : steps) {
        now += 300;
        step.input();
        EXPECT_EQ(button->isDown(), step.down) << step.step;
    }
}

// Presses whose stamps come from all kinds of display servers, and how late
// the program gets to them.
struct StampCase {
    const char* name;
    // Whether the display server runs on this machine, and how far its clock is ahead of ours.
    bool onThisMachine;
    std::int64_t clockAheadMs;
    struct Step {
        std::int64_t afterMs;
        std::int64_t lateMs;
        // A click without a press, which carries no stamp.
        bool unstamped = false;
        // How long the display server's clock stood still before this step,
        // while its machine was suspended.
        std::int64_t displayPausedMs = 0;
    };
    std::vector<Step> steps;
    // The gaps between the clicks' press times.
    std::vector<std::int64_t> gapsMs;

    friend void PrintTo(const StampCase& c, std::ostream* out) { *out << c.name; }
};

class StampTest : public LoneButtonTest, public testing::WithParamInterface<StampCase> {};

TEST_P(StampTest, GapsRunFromPressToPress)
{
    const StampCase& c = GetParam();
    clock.setStampsOnOurClock(c.onThisMachine);
    stampClockAheadMs = c.clockAheadMs;
    for (const StampCase::Step& step : c.steps) {
        now += step.afterMs;
        lateMs = step.lateMs;
        stampClockAheadMs -= step.displayPausedMs;
        if (step.unstamped)
            activate();
        else
            mousePress();
    }
    EXPECT_EQ(gaps(), c.gapsMs);
}

constexpr std::int64_t Hour = 3'600'000;

// On another machine's clock the first press is timed at its delivery, and
// each later one by the shortest delivery seen so far: off by the 30 ms
// that the first was later than the second, then by nothing.
const std::vector<StampCase::Step> DeliveredUnevenly = {
    {0, 35}, {1000, 5}, {2000, 60}, {1500, 5}, {1000, 5, true}};

INSTANTIATE_TEST_SUITE_P(
    AnyServer, StampTest,
    testing::Values(
        StampCase{"StalledForAMinuteBeforeAnyOtherInput",
                  true,
                  0,
                  {{0, 60'000}, {300, 59'700}, {300, 59'400}, {300, 59'100}, {300, 58'800}},
                  {300, 300, 300, 300}},
        StampCase{"AcrossTheWrapOfTheStamps",
                  true,
                  0,
                  {{0, 0}, {15'000, 20}, {10'000, 0}},
                  {15'000, 10'000}},
        StampCase{"NoStampsAtAll",
                  true,
                  0,
                  {{0, 0, true}, {1500, 0, true}, {2000, 250, true}},
                  {1500, 2250}},
        StampCase{"AnotherMachineHoursBehind",
                  false,
                  -5 * Hour,
                  DeliveredUnevenly,
                  {970, 2000, 1500, 1000}},
        StampCase{"AnotherMachineHoursAhead",
                  false,
                  3 * Hour,
                  DeliveredUnevenly,
                  {970, 2000, 1500, 1000}},
        // Its stamps skip the ten minutes: the gap across them is timed as
        // delivered, off by the 20 ms that its press was later than the next
        // one; then the stamps time the gaps again.
        StampCase{"AnotherMachineWhoseClockPauses",
                  false,
                  3 * Hour,
                  {{0, 5}, {1000, 5}, {600'000, 25, false, 600'000}, {1500, 5}, {2000, 40}},
                  {1000, 600'020, 1480, 2000}}),
    [](const testing::TestParamInfo<StampCase>& info) { return info.param.name; });

} // namespace
