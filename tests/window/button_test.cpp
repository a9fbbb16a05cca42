// The form's four buttons as a person meets them: a mouse click on the other
// three leaves the focus on "Ereignis", so that its keys go on pressing it;
// they click when released over them; Space, Return and Enter press
// whichever has the focus.
#include "form1_fixture.h"

#include <QTimer>

namespace {

// Runs the event loop for a moment: 0 when something ended it, 7 when nothing did.
int eventLoopEndsWithin100Ms()
{
    QTimer::singleShot(100, [] { QCoreApplication::exit(7); });
    return QApplication::exec();
}

// A mouse click on another button leaves the focus where it was, so that the
// keys go on pressing "Ereignis"; a click on "Ereignis" brings the focus back.
TEST_F(Form1Test, ClicksOnOtherButtonsLeaveTheFocus)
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
