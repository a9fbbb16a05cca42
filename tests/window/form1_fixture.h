#pragma once

#include "harness/form_window.h"
#include "tests/qstring_print.h"
#include "toolkit/presses/clock.h"
#include "window/Vovarazoruruzudevi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>

// The form under a clock the test moves, shown and active like a new window.
// Input is stamped the way a display server on this machine stamps it: the
// monotonic millisecond, cut to 32 bits; and handled as it is made.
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

    std::uint32_t stamp() const { return static_cast<std::uint32_t>(now); }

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
    const std::int64_t suspendedMs = 7 * 86'400'000;
    InputClock clock{[this] {
        const std::chrono::milliseconds handledAt(now);
        return ClockReading{MonotonicClock::time_point(handledAt),
                            BootClock::time_point(handledAt +
                                                  std::chrono::milliseconds(suspendedMs) +
                                                  std::chrono::microseconds(400))};
    }};
    TForm1 form{clock};
};
