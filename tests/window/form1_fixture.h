#pragma once

#include "toolkit/clock.h"
#include "window/Vovarazoruruzudevi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

// The form under a clock the test moves, shown and active like a new window.
// Presses are stamped the way an X server stamps them: the monotonic
// millisecond, cut to 32 bits.
class Form1Test : public ::testing::Test {
  protected:
    Form1Test()
    {
        systemClocks = std::exchange(ReadClocks, [this] {
            return TClockReading{now * 1'000'000, (now + suspendedMs) * 1'000'000 + 400'000};
        });
    }
    ~Form1Test() override { ReadClocks = systemClocks; }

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

    QWidget* window() const { return form.Widget(); }

    template <class W = QWidget>
    W* widget(const char* name) const
    {
        W* found = window()->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::uint32_t stamp() const { return static_cast<std::uint32_t>(now); }

    // Button 1 goes down now and up after the hold, at `releaseAt` in the button.
    void mousePress(const char* button, std::int64_t holdMs = 0, QPoint releaseAt = {})
    {
        QWidget* target = widget(button);
        const QPointF inside = target->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, inside, target->mapToGlobal(inside),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(stamp());
        QApplication::sendEvent(target, &press);
        now += holdMs;
        const QPointF at = releaseAt.isNull() ? inside : QPointF(releaseAt);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(stamp());
        QApplication::sendEvent(target, &release);
    }

    // A key event to the focused control, stamped now.
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r", autoRepeat);
        event.setTimestamp(stamp());
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    void keyPress(Qt::Key key, std::int64_t holdMs)
    {
        sendKey(QEvent::KeyPress, key);
        now += holdMs;
        sendKey(QEvent::KeyRelease, key);
    }

    void click(const char* button, std::int64_t afterMs = 0)
    {
        now += afterMs;
        mousePress(button);
    }

    // Starts the measurement, then one press of "Ereignis" per gap.
    void record(std::initializer_list<std::int64_t> gapsMs)
    {
        click("Button_Ereignis");
        for (auto gap : gapsMs)
            click("Button_Ereignis", gap);
    }

    // A key release waits a moment for a press that would make it an
    // auto-repeat; lets that moment pass.
    bool memoBecomes(const QString& expected) const
    {
        return QTest::qWaitFor([&] { return memo() == expected; }, 1000);
    }

    QString memo() const { return widget<QPlainTextEdit>("Memo_anzeige")->toPlainText(); }
    QString text(const char* edit) const { return widget<QLineEdit>(edit)->text(); }
    QString focused() const { return QApplication::focusWidget()->objectName(); }

    // Near a wrap of the 32-bit stamps, after a suspend of a week.
    std::int64_t now = 3 * (std::int64_t{1} << 32) - 20'000;
    const std::int64_t suspendedMs = 7 * 86'400'000;
    std::function<TClockReading()> systemClocks;
    TForm1 form;
};
