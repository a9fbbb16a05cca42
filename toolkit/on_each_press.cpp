#include "toolkit/on_each_press.h"

#include "toolkit/display_server.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

#include <utility>

namespace {

bool pressesButtons(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Select;
}

std::optional<DisplayStamp> stampOf(const QInputEvent* event)
{
    // Events that no display server made carry no stamp.
    if (event->timestamp() == 0)
        return std::nullopt;
    return DisplayStamp(static_cast<std::uint32_t>(event->timestamp()));
}

PhysicalPresses::Key keyOf(const QKeyEvent* event)
{
    const quint32 scanCode = event->nativeScanCode();
    return {scanCode != 0 ? static_cast<int>(scanCode) : event->key(), stampOf(event),
            event->isAutoRepeat()};
}

// Qt makes mouse events of touch points that no widget takes, and the button
// takes the touch points themselves.
bool fromTouch(const QMouseEvent* event)
{
    return event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

OnEachPress::OnEachPress(QAbstractButton* button, InputClock& clock, std::function<void()> handler)
    : QObject(button),
      button_(button),
      clock_(clock),
      handler_(std::move(handler)),
      presses_(KeysRepeatInPairs() ? PhysicalPresses::Repeats::InPairs
                                   : PhysicalPresses::Repeats::Marked)
{
    // The keys are for this button, so a click gives it the focus.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAttribute(Qt::WA_AcceptTouchEvents);
    button->installEventFilter(this);
    // The physical presses stop here, so the button hears only of a click
    // without one: from a screen reader's action or a call of click().
    connect(button, &QAbstractButton::pressed, this, [this] { handler_(); });
}

BootTime OnEachPress::pressTime() const
{
    return pressedAt_ ? *pressedAt_ : clock_.Now();
}

void OnEachPress::runPressedAt(std::optional<DisplayStamp> stamp)
{
    pressedAt_ = clock_.TimeOfInput(stamp);
    handler_();
    pressedAt_.reset();
}

// Drawn down while any press holds it.
void OnEachPress::showHeld()
{
    button_->setDown(presses_.held());
}

bool OnEachPress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != button_)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        touchEvent(static_cast<QTouchEvent*>(event));
        event->accept();
        return true;
    case QEvent::TouchCancel:
        presses_.touchCancelled();
        showHeld();
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return mouseEvent(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyEvent(static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut:
        // The button's own handling lets it up; a press that still holds it
        // keeps it down. The releases of keys still down go to whatever has
        // the focus now.
        button_->removeEventFilter(this);
        QCoreApplication::sendEvent(button_, event);
        button_->installEventFilter(this);
        presses_.focusLost();
        showHeld();
        return true;
    default:
        return false;
    }
}

// Each finger that goes down on the button presses it.
void OnEachPress::touchEvent(const QTouchEvent* event)
{
    for (const QEventPoint& point : event->points()) {
        if (point.state() == QEventPoint::Released) {
            presses_.touchUp(point.id());
            showHeld();
        } else if (point.state() == QEventPoint::Pressed &&
                   button_->rect().contains(
                       button_->mapFromGlobal(point.globalPosition()).toPoint()) &&
                   presses_.touchDown(point.id())) {
            showHeld();
            runPressedAt(stampOf(event));
        }
    }
}

// Returns whether the event was the button's left mouse button, which the
// button's own handling then never sees.
bool OnEachPress::mouseEvent(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (fromTouch(event))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        presses_.mouseUp();
        showHeld();
        return true;
    }
    // Qt hands widgets the second press of a double click as a double-click
    // event alone; where the press came too, the button is down with it already.
    if (event->type() == QEvent::MouseButtonDblClick && presses_.mouseIsDown())
        return true;
    if (!button_->rect().contains(event->position().toPoint()))
        return false;
    presses_.mouseDown();
    showHeld();
    runPressedAt(stampOf(event));
    return true;
}

// The keys that press buttons, and any key down on this one, whatever
// symbol a modifier makes of it meanwhile; returns whether it took the key.
bool OnEachPress::keyEvent(const QKeyEvent* event)
{
    const PhysicalPresses::Key key = keyOf(event);
    if (!pressesButtons(event) && !presses_.keyIsDown(key.id))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        presses_.keyUp(key);
        showHeld();
        return true;
    }
    const bool pressed = presses_.keyDown(key);
    showHeld();
    if (pressed && pressesButtons(event))
        runPressedAt(key.stamp);
    return true;
}
