#include "press_fixture.h"

#include <cstdint>
#include <vector>

namespace {

// The line appears as the button goes down, however long it is held and
// whether the press is of a key or the mouse button.
TEST_F(PressTest, EachPressShowsItsGapAtOnce)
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
        now = lastEvent.value_or(now) + press.afterMs;
        down(press.input);
        expectEvent();
        EXPECT_EQ(memo(), expectedMemo()) << "while held";
        now += press.holdMs;
        up(press.input);
    }
    EXPECT_EQ(memo(), expectedMemo());
    EXPECT_EQ(text("Edit_mw"), "3.50");
}

// Two lanes, two hands or two observers: a press that begins while another is
// held is an event of its own, and so is the held one's successor.
TEST_F(PressTest, OverlappingPressesAreAnEventEach)
{
    const Input inputs[] = {Input::Mouse, Input::Space, Input::Return, Input::KeypadEnter,
                            Input::Select};
    for (const Input first : inputs) {
        for (const Input second : inputs) {
            if (first == second)
                continue;
            SCOPED_TRACE(testing::Message()
                         << "first " << first << ", second " << second);
            now += 900;
            down(first);
            expectEvent();
            now += 40;
            down(second);
            expectEvent();
            now += 110;
            up(first);
            now += 40;
            up(second);
            EXPECT_EQ(memo(), expectedMemo());
        }
    }
    // Alternating keys, each held past the next one's press.
    for (int i = 0; i < 10; ++i) {
        const Input key = i % 2 ? Input::Return : Input::Space;
        now += 100;
        down(key);
        expectEvent();
        now += 50;
        if (i > 0)
            up(i % 2 ? Input::Space : Input::Return);
    }
    EXPECT_EQ(memo(), expectedMemo());
}

// The second press of a double click comes as a double-click event, with or
// without a press event before it.
TEST_F(PressTest, DoubleClickIsTwoEvents)
{
    for (const bool withPress : {false, true}) {
        SCOPED_TRACE(withPress);
        now += 1000;
        sendMouse(QEvent::MouseButtonPress, "Button_Ereignis");
        expectEvent();
        now += 60;
        sendMouse(QEvent::MouseButtonRelease, "Button_Ereignis");
        now += 120;
        if (withPress)
            sendMouse(QEvent::MouseButtonPress, "Button_Ereignis");
        sendMouse(QEvent::MouseButtonDblClick, "Button_Ereignis");
        expectEvent();
        now += 60;
        sendMouse(QEvent::MouseButtonRelease, "Button_Ereignis");
        EXPECT_EQ(memo(), expectedMemo());
    }
}

// A held key makes one event, whichever way the display server repeats it;
// a new press right after its release makes another.
TEST_F(PressTest, HeldKeyIsOneEvent)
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
            expectEvent();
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
            EXPECT_EQ(memo(), expectedMemo());
            now += 60;
            down(key);
            expectEvent();
            up(key);
            EXPECT_EQ(memo(), expectedMemo());
        }
    }
}

// Remote controls and presenters press with Select ("OK"): timed by its
// stamp, however late the program gets to it.
TEST_F(PressTest, SelectIsTimedByItsStamp)
{
    for (const std::int64_t late : {0, 300, 40, 250}) {
        now += 1000;
        lateMs = late;
        down(Input::Select);
        expectEvent();
        now += 90;
        up(Input::Select);
    }
    EXPECT_EQ(memo(), expectedMemo());
}

// Keys are known by their scan code, which X and Wayland give: Space goes
// down, Shift goes down, and on layouts with a no-break space on Shift+Space
// Space repeats and comes up as that.
TEST_F(PressTest, ShiftDuringAHoldLeavesNoKeyDown)
{
    const quint32 space = scanCodeOf(Input::Space);
    for (const bool repeats : {false, true}) {
        SCOPED_TRACE(repeats);
        now += 1000;
        sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
        expectEvent();
        now += 800;
        for (int i = 0; repeats && i < 10; ++i) {
            now += 40;
            sendKey(QEvent::KeyPress, Qt::Key_nobreakspace, false, space);
        }
        now += 30;
        sendKey(QEvent::KeyRelease, Qt::Key_nobreakspace, false, space);
        EXPECT_FALSE(widget<QAbstractButton>("Button_Ereignis")->isDown());
        now += 150;
        sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
        expectEvent();
        now += 80;
        sendKey(QEvent::KeyRelease, Qt::Key_Space, false, space);
        EXPECT_EQ(memo(), expectedMemo());
    }
}

// Space is held past the repeat delay and released while another client
// grabs the keyboard (a screen locker, an overview, a pop-up): on X the
// window hears of the grab but not of the release, and Qt tells the widgets
// nothing. The presses after it are an event each.
TEST_F(PressTest, ReleaseTakenByAGrabSwallowsNoLaterPress)
{
    const quint32 space = scanCodeOf(Input::Space);
    now += 1000;
    sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
    expectEvent();
    // Repeated as presses only, as X does with detectable auto-repeat.
    now += repeatDelayMs();
    for (int i = 0; i < 20; ++i) {
        sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
        now += 40;
    }
    for (int i = 0; i < 3; ++i) {
        now += 1000;
        sendKey(QEvent::KeyPress, Qt::Key_Space, false, space);
        expectEvent();
        now += 90;
        sendKey(QEvent::KeyRelease, Qt::Key_Space, false, space);
    }
    EXPECT_EQ(memo(), expectedMemo());
    EXPECT_FALSE(widget<QAbstractButton>("Button_Ereignis")->isDown());
}

// The focus leaves "Ereignis" while a key is down on it, and comes back.
TEST_F(PressTest, KeyHeldWhileTheFocusLeaves)
{
    enum Meanwhile { ReleasedElsewhere, RepeatsMarked, RepeatsAsUnmarkedPairs };
    const char* const meanwhileNames[] = {"released elsewhere", "repeats marked",
                                          "repeats as unmarked pairs"};
    for (const Meanwhile meanwhile : {ReleasedElsewhere, RepeatsMarked, RepeatsAsUnmarkedPairs}) {
        SCOPED_TRACE(meanwhileNames[meanwhile]);
        now += 1000;
        down(Input::Return);
        expectEvent();
        widget("Button_ende")->setFocus(Qt::TabFocusReason);
        if (meanwhile == ReleasedElsewhere)
            up(Input::Return);
        widget("Button_Ereignis")->setFocus(Qt::BacktabFocusReason);
        for (int i = 0; meanwhile != ReleasedElsewhere && i < 10; ++i) {
            now += 33;
            if (meanwhile == RepeatsAsUnmarkedPairs)
                up(Input::Return);
            sendKey(QEvent::KeyPress, Qt::Key_Return, meanwhile == RepeatsMarked);
        }
        now += 200;
        if (meanwhile == ReleasedElsewhere) {
            down(Input::Return);
            expectEvent();
        }
        up(Input::Return);
        EXPECT_EQ(memo(), expectedMemo());
    }
}

// A click that no press made is timed when it arrives; nothing of an earlier
// press is taken for it.
TEST_F(PressTest, ClickWithoutAPressIsTimedOnArrival)
{
    enum Before { SpaceHeldWhileTheFocusMovesOn, ReturnPressed, MousePressDraggedOff };
    const char* const beforeNames[] = {"Space held while the focus moves on", "Return pressed",
                                       "mouse press dragged off"};
    for (const Before before :
         {SpaceHeldWhileTheFocusMovesOn, ReturnPressed, MousePressDraggedOff}) {
        SCOPED_TRACE(beforeNames[before]);
        now += 1000;
        expectEvent();
        switch (before) {
        case SpaceHeldWhileTheFocusMovesOn:
            down(Input::Space);
            widget("Button_ende")->setFocus(Qt::TabFocusReason);
            now += 300;
            up(Input::Space);
            break;
        case ReturnPressed:
            keyPress(Qt::Key_Return, 80);
            break;
        case MousePressDraggedOff:
            mousePress("Button_Ereignis", 200, {-20, -20});
            break;
        }
        for (const std::int64_t afterMs : {3400, 500}) {
            now += afterMs;
            activate("Button_Ereignis");
            expectEvent();
            EXPECT_EQ(memo(), expectedMemo());
        }
        widget("Button_Ereignis")->setFocus();
    }
}

// A mouse click on another button leaves the focus where it was, so that the
// keys go on pressing "Ereignis"; a click on "Ereignis" brings the focus back.
TEST_F(PressTest, ClicksOnOtherButtonsLeaveTheFocus)
{
    for (const char* other : {"Button_stabw", "Button1", "Button_ende"}) {
        SCOPED_TRACE(other);
        QWidget* button = widget(other);
        const QPoint outside(-20, -20);
        QTest::mousePress(button, Qt::LeftButton);
        // "ENDE" would end the test: its press is dragged off.
        QTest::mouseRelease(button, Qt::LeftButton, {},
                            QString(other) == "Button_ende" ? outside : button->rect().center());
        EXPECT_EQ(focused(), "Button_Ereignis");
    }
    QTest::mouseClick(widget("Memo_anzeige"), Qt::LeftButton);
    EXPECT_EQ(focused(), "Memo_anzeige");
    QTest::mouseClick(widget("Button_Ereignis"), Qt::LeftButton);
    EXPECT_EQ(focused(), "Button_Ereignis");
}

// QTest's key events carry no stamp, so they are timed when they arrive.
TEST_F(Form1Test, SpaceAndEnterPressTheFocusedButton)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(memo(), "") << "the first press only starts";
    now += 1500;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    now += 2500;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    now += 1000;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(memo(), "Abstand: 1.50 s\nAbstand: 2.50 s\nAbstand: 1.00 s");
    EXPECT_EQ(text("Edit_mw"), "1.67");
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
    QStringList lines;

    friend void PrintTo(const StampCase& c, std::ostream* out) { *out << c.name; }
};

class StampTest : public Form1Test, public testing::WithParamInterface<StampCase> {};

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
            activate("Button_Ereignis");
        else
            mousePress("Button_Ereignis");
    }
    EXPECT_EQ(memo(), c.lines.join('\n'));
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
                  {"Abstand: 0.30 s", "Abstand: 0.30 s", "Abstand: 0.30 s", "Abstand: 0.30 s"}},
        StampCase{"AcrossTheWrapOfTheStamps",
                  true,
                  0,
                  {{0, 0}, {15'000, 20}, {10'000, 0}},
                  {"Abstand: 15.00 s", "Abstand: 10.00 s"}},
        StampCase{"NoStampsAtAll",
                  true,
                  0,
                  {{0, 0, true}, {1500, 0, true}, {2000, 250, true}},
                  {"Abstand: 1.50 s", "Abstand: 2.25 s"}},
        StampCase{"AnotherMachineHoursBehind",
                  false,
                  -5 * Hour,
                  DeliveredUnevenly,
                  {"Abstand: 0.97 s", "Abstand: 2.00 s", "Abstand: 1.50 s", "Abstand: 1.00 s"}},
        StampCase{"AnotherMachineHoursAhead",
                  false,
                  3 * Hour,
                  DeliveredUnevenly,
                  {"Abstand: 0.97 s", "Abstand: 2.00 s", "Abstand: 1.50 s", "Abstand: 1.00 s"}},
        // Its stamps skip the ten minutes: the gap across them is timed as
        // delivered, off by the 20 ms that its press was later than the next
        // one; then the stamps time the gaps again.
        StampCase{"AnotherMachineWhoseClockPauses",
                  false,
                  3 * Hour,
                  {{0, 5}, {1000, 5}, {600'000, 25, false, 600'000}, {1500, 5}, {2000, 40}},
                  {"Abstand: 1.00 s", "Abstand: 600.02 s", "Abstand: 1.48 s", "Abstand: 2.00 s"}}),
    [](const testing::TestParamInfo<StampCase>& info) { return info.param.name; });

} // namespace
