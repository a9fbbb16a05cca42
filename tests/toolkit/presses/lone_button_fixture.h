#pragma once

#include "tests/toolkit/presses/moved_input_clock.h"
#include "toolkit/presses/physical_presses.h"
#include "toolkit/presses/press_button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QTouchEvent>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

enum class Input { Mouse, Space, Return, KeypadEnter, Select };

inline std::ostream& operator<<(std::ostream& out, Input input)
{
    constexpr const char* names[] = {"mouse", "Space", "Return", "keypad Enter", "Select"};
    return out << names[static_cast<int>(input)];
}

inline Qt::Key keyOf(Input input)
{
    switch (input) {
    case Input::Space:
        return Qt::Key_Space;
    case Input::Return:
        return Qt::Key_Return;
    case Input::KeypadEnter:
        return Qt::Key_Enter;
    case Input::Select:
        return Qt::Key_Select;
    case Input::Mouse:
        break;
    }
    ADD_FAILURE() << "the mouse has no key";
    return Qt::Key_unknown;
}

// The scan codes that X gives the keys (Wayland's are the same), and that
// Wayland gives Select, which X cannot.
inline quint32 scanCodeOf(Input input)
{
    switch (input) {
    case Input::Space:
        return 65;
    case Input::Return:
        return 36;
    case Input::KeypadEnter:
        return 104;
    case Input::Select:
        return 361;
    case Input::Mouse:
        break;
    }
    ADD_FAILURE() << "the mouse has no key";
    return 0;
}

// The key repeat delay that the button reckons with where nothing else tells a
// held key's repeats from new presses.
inline std::int64_t repeatDelayMs()
{
    return PhysicalPresses::DefaultKeyRepeatDelay.count();
}

// A button that clicks on each press, alone in a window of its own but for a
// plain button that the focus can move to, under a clock the test moves. Each
// click records when its press happened, on the test's clock (`now`).
class LoneButtonTest : public ::testing::Test, protected MovedInputClock {
  protected:
    void SetUp() override
    {
        window.resize(400, 300);
        button->setGeometry(40, 40, 160, 60);
        elsewhere.setGeometry(240, 40, 120, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
    }

    // Button 1 goes down or up on the button, at `at` in it (by default its centre).
    void sendMouse(QEvent::Type type, QPoint at = {})
    {
        const QPointF point = at.isNull() ? button->rect().center() : QPointF(at);
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, point, button->mapToGlobal(point), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(stamp());
        QApplication::sendEvent(button, &event);
    }

    // Button 1 goes down now and up after the hold, at `releaseAt` in the button.
    void mousePress(std::int64_t holdMs = 0, QPoint releaseAt = {})
    {
        sendMouse(QEvent::MouseButtonPress);
        now += holdMs;
        sendMouse(QEvent::MouseButtonRelease, releaseAt);
    }

    // A key event to the focused widget, stamped now; with the key's scan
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

    void down(Input input)
    {
        if (input == Input::Mouse)
            sendMouse(QEvent::MouseButtonPress);
        else
            sendKey(QEvent::KeyPress, keyOf(input));
    }

    void up(Input input)
    {
        if (input == Input::Mouse)
            sendMouse(QEvent::MouseButtonRelease);
        else
            sendKey(QEvent::KeyRelease, keyOf(input));
    }

    // A screen reader's press action: a click that no key or mouse button
    // makes. The button is drawn down for a moment; Qt takes no other press
    // action meanwhile.
    void activate()
    {
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !button->isDown(); }));
    }

    // A press happens now: its click should come at once, timed so.
    void expectPress() { expected.push_back(now); }

    // The gaps between the clicks' presses.
    std::vector<std::int64_t> gaps() const
    {
        std::vector<std::int64_t> between;
        for (std::size_t i = 1; i < pressTimes.size(); ++i)
            between.push_back(pressTimes[i] - pressTimes[i - 1]);
        return between;
    }

    // A point in the window outside both buttons.
    QPoint blankSpot() const { return {300, 220}; }

    // A finger goes down on the button, or on the window outside both buttons,
    // or comes up. Qt sends each touch point to the widget under it that takes
    // touch events, and makes mouse events of the first finger down where no
    // widget takes it, or, with `alsoAsMouse`, in any case. On the button, or
    // just beside it (`beside`), where Qt hands the button a finger when
    // another holds it: a new touch point goes to the widget of the nearest one.
    void touchDown(int finger, bool onButton, bool beside = false)
    {
        QWidget* target = onButton ? static_cast<QWidget*>(button) : &window;
        const QPoint at = !onButton ? blankSpot()
                          : beside  ? target->rect().bottomRight() + QPoint(12, 12)
                                    : target->rect().center();
        fingers[finger] = {target, at};
        if (!primaryFinger)
            primaryFinger = finger;
        sendTouch(finger, QEventPoint::State::Pressed);
    }

    void touchUp(int finger)
    {
        sendTouch(finger, QEventPoint::State::Released);
        fingers.erase(finger);
        if (primaryFinger == finger)
            primaryFinger.reset();
    }

    static QPointingDevice* touchScreen()
    {
        static QPointingDevice* const device = QTest::createTouchDevice();
        return device;
    }

    // When each click's press happened, and when each should have.
    std::vector<std::int64_t> pressTimes;
    std::vector<std::int64_t> expected;
    QWidget window;
    QPushButton elsewhere{"Anderswo", &window};
    QAbstractButton* const button = makeButton();
    bool alsoAsMouse = false;

  private:
    // The button under test, the one place that makes it.
    QAbstractButton* makeButton()
    {
        auto* made = new PressButton("Ereignis", clock, &window);
        made->setOnClick([this, made] {
            pressTimes.push_back(made->pressTime().time_since_epoch().count() - suspendedMs);
        });
        return made;
    }

    struct Finger {
        QPointer<QWidget> target;
        QPoint at;
    };

    void sendTouch(int finger, QEventPoint::State state)
    {
        const Finger& changed = fingers.at(finger);
        QList<QEventPoint> points;
        for (const auto& [id, other] : fingers) {
            if (other.target != changed.target)
                continue;
            const QPointF global = other.target->mapToGlobal(QPointF(other.at));
            points << QEventPoint(id, id == finger ? state : QEventPoint::State::Stationary,
                                  window.mapFromGlobal(global), global);
        }
        QEvent::Type type = QEvent::TouchUpdate;
        if (points.size() == 1)
            type = state == QEventPoint::State::Pressed ? QEvent::TouchBegin : QEvent::TouchEnd;
        QTouchEvent event(type, touchScreen(), Qt::NoModifier, points);
        event.setTimestamp(stamp());
        QApplication::sendEvent(changed.target, &event);
        if (finger == primaryFinger && (alsoAsMouse || !event.isAccepted()))
            sendMouseFromTouch(changed, state == QEventPoint::State::Pressed);
    }

    void sendMouseFromTouch(const Finger& finger, bool down)
    {
        const QPointF at(finger.at);
        QMouseEvent event(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at,
                          finger.target->mapTo(&window, at), finger.target->mapToGlobal(at),
                          Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier,
                          Qt::MouseEventSynthesizedByQt, touchScreen());
        event.setTimestamp(stamp());
        QApplication::sendEvent(finger.target, &event);
    }

    std::map<int, Finger> fingers;
    std::optional<int> primaryFinger;
};
