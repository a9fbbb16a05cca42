#include "form1_fixture.h"

#include <QKeyEvent>

#include <cstdint>

namespace {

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

QString gapLine(std::int64_t ms)
{
    return QString("Abstand: %1 s").arg(static_cast<double>(ms) / 1000.0, 0, 'f', 2);
}

// An event is timed at its press: how long a key or the mouse button is held,
// and whether the click comes on the press or on the release, change no gap.
TEST_F(Form1Test, GapsRunFromPressToPress)
{
    enum Input { Mouse, Space, Return, KeypadEnter };
    const struct {
        Input input;
        std::int64_t afterMs;
        std::int64_t holdMs;
    } presses[] = {
        {Mouse, 0, 250},    {Space, 1500, 50},        {Mouse, 2000, 240},
        {Space, 900, 3000}, {Return, 3510, 120},      {Space, 40, 20},
        {Mouse, 30, 10},    {KeypadEnter, 20'000, 8}, {Mouse, 10, 60},
    };
    QStringList lines;
    std::int64_t lastPress = now;
    for (const auto& press : presses) {
        now = lastPress + press.afterMs;
        if (press.afterMs > 0)
            lines << gapLine(press.afterMs);
        lastPress = now;
        switch (press.input) {
        case Mouse:
            mousePress("Button_Ereignis", press.holdMs);
            break;
        case Space:
            keyPress(Qt::Key_Space, press.holdMs);
            break;
        case Return:
            keyPress(Qt::Key_Return, press.holdMs);
            break;
        case KeypadEnter:
            keyPress(Qt::Key_Enter, press.holdMs);
            break;
        }
    }
    EXPECT_TRUE(memoBecomes(lines.join('\n'))) << memo().toStdString();
    EXPECT_EQ(text("Edit_mw"), "3.50");
}

// A press that the mouse drags off the button and releases elsewhere is no
// event: the next gap runs from the last press that was one.
TEST_F(Form1Test, PressDraggedOffRecordsNothing)
{
    click("Button_Ereignis");
    now += 1000;
    mousePress("Button_Ereignis", 300, {-20, -20});
    EXPECT_EQ(memo(), "");
    click("Button_Ereignis", 1200);
    EXPECT_EQ(memo(), "Abstand: 2.50 s");
}

// A held key makes one event, whichever way the display server repeats it;
// a new press right after its release makes another.
TEST_F(Form1Test, HeldKeyRecordsOnePress)
{
    enum Repeat { Marked, PressesOnly, UnmarkedPairs };
    click("Button_Ereignis");
    std::int64_t lastPress = now;
    QStringList lines;
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        for (const Repeat repeat : {Marked, PressesOnly, UnmarkedPairs}) {
            SCOPED_TRACE(testing::Message() << "key " << key << ", repeat " << repeat);
            now += 1000;
            lines << gapLine(now - lastPress);
            lastPress = now;
            sendKey(QEvent::KeyPress, key);
            for (int i = 0; i < 30; ++i) {
                now += 33;
                if (repeat != PressesOnly)
                    sendKey(QEvent::KeyRelease, key, repeat == Marked);
                sendKey(QEvent::KeyPress, key, repeat == Marked);
            }
            now += 100;
            sendKey(QEvent::KeyRelease, key);
            EXPECT_TRUE(memoBecomes(lines.join('\n'))) << memo().toStdString();
        }
    }
    now += 60;
    lines << gapLine(now - lastPress);
    keyPress(Qt::Key_Space, 80);
    EXPECT_TRUE(memoBecomes(lines.join('\n'))) << memo().toStdString();
}

// Keys that go down elsewhere, or before the window had the focus, are not
// seen going down here; their repeats still make no event.
TEST_F(Form1Test, RepeatsOfAKeyHeldAcrossAFocusChange)
{
    click("Button_Ereignis");
    now += 1000;
    sendKey(QEvent::KeyPress, Qt::Key_Return);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(widget("Button_Ereignis"), &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(widget("Button_Ereignis"), &in);
    for (int i = 0; i < 10; ++i) {
        now += 33;
        sendKey(QEvent::KeyPress, Qt::Key_Return, true);
    }
    EXPECT_EQ(memo(), "Abstand: 1.00 s");
}

} // namespace
