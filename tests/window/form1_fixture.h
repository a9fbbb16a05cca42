#pragma once

#include "harness/form_window.h"
#include "tests/qstring_print.h"
#include "tests/toolkit/presses/moved_input_clock.h"
#include "window/Vovarazoruruzudevi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>

// The form under a clock the test moves, shown and active like a new window.
class Form1Test : public ::testing::Test, protected MovedInputClock {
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

    TForm1 form{clock};
};
