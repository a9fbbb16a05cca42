#pragma once

#include "harness/form_window.h"
#include "tests/qstring_print.h"
#include "toolkit/presses/clock.h"
#include "window/Vovarazoruruzudevi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <utility>

// The form under a clock the test moves, shown and active like a new window.
// Input is stamped the way a display server on this machine stamps it: the
// monotonic millisecond, cut to 32 bits; and handled `lateMs` after it is made.
class Form1Test : public ::testing::Test {
  protected:
    // Buttons and windows in different colours, so that the form shows which one it takes.
    static void SetUpTestSuite()
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, QColor(0xd4, 0xd0, 0xc8));
        palette.setColor(QPalette::Window, Qt::white);
        QApplication::setPalette(palette);
    }

    void SetUp() override
    {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    QWidget* window() const { return formWindow("Form1"); }

    template <class W = QWidget>
    W* widget(const char* name) const
    {
        W* found = window()->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::uint32_t stamp() const { return static_cast<std::uint32_t>(now + stampClockAheadMs); }

    // Button 1 goes down or up on the control, at `at` in it (by default its centre).
    void sendMouse(QEvent::Type type, const char* control, QPoint at = {})
    {
        QWidget* target = widget(control);
        const QPointF point = at.isNull() ? target->rect().center() : QPointF(at);
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, point, target->mapToGlobal(point), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(stamp());
        QApplication::sendEvent(target, &event);
    }

    // Button 1 goes down now and up after the hold, at `releaseAt` in the control.
    void mousePress(const char* control, std::int64_t holdMs = 0, QPoint releaseAt = {})
    {
        sendMouse(QEvent::MouseButtonPress, control);
        now += holdMs;
        sendMouse(QEvent::MouseButtonRelease, control, releaseAt);
    }

    // A key event to the focused control, stamped now; with the key's scan
    // code, as X and Wayland give it, or none, as Qt's offscreen platform.
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat = false, quint32 scanCode = 0)
    {
        const QString text = key == Qt::Key_Space          ? " "
                             : key == Qt::Key_nobreakspace ? "\u00a0"
                             : key == Qt::Key_Select       ? ""
                                                           : "\r";
        QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, text, autoRepeat);
        event.setTimestamp(stamp());
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    void keyPress(Qt::Key key, std::int64_t holdMs)
    {
        sendKey(QEvent::KeyPress, key);
        now += holdMs;
        sendKey(QEvent::KeyRelease, key);
    }

    // A screen reader's press action: a click that no key or mouse button
    // makes. The button is drawn down for a moment; Qt takes no other press
    // action meanwhile.
    void activate(const char* button)
    {
        auto* target = widget<QAbstractButton>(button);
        QAccessible::queryAccessibleInterface(target)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(QTest::qWaitFor([target] { return !target->isDown(); }));
    }

    void click(const char* control, std::int64_t afterMs = 0)
    {
        now += afterMs;
        mousePress(control);
    }

    // Starts the measurement, then one press of "Ereignis" per gap.
    void record(std::initializer_list<std::int64_t> gapsMs)
    {
        click("Button_Ereignis");
        for (auto gap : gapsMs)
            click("Button_Ereignis", gap);
    }

    QString memo() const { return widget<QPlainTextEdit>("Memo_anzeige")->toPlainText(); }
    QString text(const char* edit) const { return widget<QLineEdit>(edit)->text(); }
    QString focused() const { return QApplication::focusWidget()->objectName(); }

    // When input is made: near a wrap of the 32-bit stamps, after a suspend of a week.
    std::int64_t now = 3 * (std::int64_t{1} << 32) - 20'000;
    // How long after it is made the program handles it.
    std::int64_t lateMs = 0;
    // How far the display server's clock is ahead of ours: 0 on this machine.
    std::int64_t stampClockAheadMs = 0;
    const std::int64_t suspendedMs = 7 * 86'400'000;
    InputClock clock{[this] {
        const std::chrono::milliseconds handledAt(now + lateMs);
        return ClockReading{MonotonicClock::time_point(handledAt),
                             BootClock::time_point(handledAt +
                                                   std::chrono::milliseconds(suspendedMs) +
                                                   std::chrono::microseconds(400))};
    }};
    TForm1 form{clock};
};
