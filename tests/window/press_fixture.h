#pragma once

#include "form1_fixture.h"

#include "toolkit/presses/physical_presses.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTouchEvent>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>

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

// The key repeat delay that "Ereignis" reckons with where nothing else tells a
// held key's repeats from new presses.
inline std::int64_t repeatDelayMs()
{
    return PhysicalPresses::DefaultKeyRepeatDelay.count();
}

inline QString gapLine(std::int64_t ms)
{
    return QString("Abstand: %1 s").arg(static_cast<double>(ms) / 1000.0, 0, 'f', 2);
}

// Presses on "Ereignis", and the gap lines that they should show at once.
class PressTest : public Form1Test {
  protected:
    void down(Input input)
    {
        if (input == Input::Mouse)
            sendMouse(QEvent::MouseButtonPress, "Button_Ereignis");
        else
            sendKey(QEvent::KeyPress, keyOf(input));
    }

    void up(Input input)
    {
        if (input == Input::Mouse)
            sendMouse(QEvent::MouseButtonRelease, "Button_Ereignis");
        else
            sendKey(QEvent::KeyRelease, keyOf(input));
    }

    // An event happens now: the first starts the measurement, every later one
    // shows its gap.
    void expectEvent()
    {
        if (lastEvent)
            lines << gapLine(now - *lastEvent);
        lastEvent = now;
    }
    QString expectedMemo() const { return lines.join('\n'); }

    // A point in the window outside every control.
    QPoint blankSpot() const { return {300, 420}; }

    // A finger goes down on the control, or on the window outside every
    // control, or comes up. Qt sends each touch point to the widget under it
    // that takes touch events, and makes mouse events of the first finger
    // down where no widget takes it, or, with `alsoAsMouse`, in any case.
    // On the control, or just beside it (`beside`), where Qt hands the control
    // a finger when another holds it: a new touch point goes to the widget of
    // the nearest one.
    void touchDown(int finger, const char* control = nullptr, bool beside = false)
    {
        QWidget* target = control ? widget(control) : window();
        const QPoint at = !control ? blankSpot()
                          : beside ? target->rect().bottomRight() + QPoint(12, 12)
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

    QStringList lines;
    std::optional<std::int64_t> lastEvent;
    bool alsoAsMouse = false;

  private:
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
                                  window()->mapFromGlobal(global), global);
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
                          finger.target->mapTo(window(), at), finger.target->mapToGlobal(at),
                          Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier,
                          Qt::MouseEventSynthesizedByQt, touchScreen());
        event.setTimestamp(stamp());
        QApplication::sendEvent(finger.target, &event);
    }

    std::map<int, Finger> fingers;
    std::optional<int> primaryFinger;
};
