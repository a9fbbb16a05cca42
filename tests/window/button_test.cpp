// The buttons as a person meets them: "Ereignis" drawn down while anything
// holds it; the other three click when released over them, and Space, Return
// and Enter press whichever has the focus.
#include "form1_fixture.h"

#include <QTimer>

namespace {

// Runs the event loop for a moment: 0 when something ended it, 7 when nothing did.
int eventLoopEndsWithin100Ms()
{
    QTimer::singleShot(100, [] { QCoreApplication::exit(7); });
    return QApplication::exec();
}

TEST_F(Form1Test, EreignisIsDrawnDownWhileAnyPressHoldsIt)
{
    auto* ereignis = widget<QAbstractButton>("Button_Ereignis");
    const struct {
        const char* step;
        std::function<void()> input;
        bool down;
    } steps[] = {
        {"mouse down", [this] { sendMouse(QEvent::MouseButtonPress, "Button_Ereignis"); }, true},
        {"Space down too", [this] { sendKey(QEvent::KeyPress, Qt::Key_Space); }, true},
        {"mouse up", [this] { sendMouse(QEvent::MouseButtonRelease, "Button_Ereignis"); }, true},
        {"Space up", [this] { sendKey(QEvent::KeyRelease, Qt::Key_Space); }, false},
        {"Return down", [this] { sendKey(QEvent::KeyPress, Qt::Key_Return); }, true},
        {"Return up", [this] { sendKey(QEvent::KeyRelease, Qt::Key_Return); }, false},
        {"keypad Enter down", [this] { sendKey(QEvent::KeyPress, Qt::Key_Enter); }, true},
        {"keypad Enter up", [this] { sendKey(QEvent::KeyRelease, Qt::Key_Enter); }, false},
    };
    for (const auto& step : steps) {
        now += 300;
        step.input();
        EXPECT_EQ(ereignis->isDown(), step.down) << step.step;
    }
}

// "Statistik", "Tabelle" and "ENDE" do nothing while held, nor when the
// press is dragged off before it ends; released over them, they click once.
TEST_F(Form1Test, OtherButtonsClickWhenReleasedOverThem)
{
    record({2000, 4000});
    QTest::mouseClick(widget("Memo_anzeige"), Qt::LeftButton);
    QTest::keyClick(widget("Memo_anzeige"), Qt::Key_X);
    const QString before = memo();
    const QPoint outside(-20, -20);

    for (const char* button : {"Button_stabw", "Button1", "Button_ende"}) {
        SCOPED_TRACE(button);
        sendMouse(QEvent::MouseButtonPress, button);
        EXPECT_EQ(text("Edit_stabw"), "");
        EXPECT_EQ(memo(), before);
        sendMouse(QEvent::MouseButtonRelease, button, outside);
        EXPECT_EQ(text("Edit_stabw"), "");
        EXPECT_EQ(memo(), before);
        EXPECT_EQ(eventLoopEndsWithin100Ms(), 7);
    }

    mousePress("Button_stabw", 200);
    EXPECT_EQ(text("Edit_stabw"), "1.41");
    mousePress("Button1", 200);
    EXPECT_TRUE(memo().startsWith("Intervall 0 .. 2 s :0\nIntervall 2 .. 4 s :1\n"))
        << memo().toStdString();
    QTimer::singleShot(0, [this] { mousePress("Button_ende", 200); });
    EXPECT_EQ(eventLoopEndsWithin100Ms(), 0);
}

TEST_F(Form1Test, KeysPressTheFocusedButton)
{
    record({2000, 4000});
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        widget<QLineEdit>("Edit_stabw")->clear();
        widget("Button_stabw")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget("Button_stabw"), key);
        EXPECT_EQ(text("Edit_stabw"), "1.41");

        widget<QPlainTextEdit>("Memo_anzeige")->clear();
        widget("Button1")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget("Button1"), key);
        EXPECT_EQ(memo().count('\n'), 19);
    }
}

} // namespace
