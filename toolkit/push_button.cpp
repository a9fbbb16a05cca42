#include "toolkit/push_button.h"

#include "toolkit/clock.h"
#include "toolkit/display_server.h"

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

PushButton::PushButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    // Enter presses the focused button, as Space does; Qt does this only in dialogs.
    setAutoDefault(true);
    // A click leaves the focus where it was, so that the keys go on pressing
    // the button they pressed before.
    setFocusPolicy(Qt::TabFocus);
    // Without a press of its own, a button that clicks on press hears of a
    // click only here: from a screen reader's action or a call of click().
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (presses_ && onClick_)
            onClick_();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!presses_ && onClick_)
            onClick_();
    });
}

void PushButton::setOnClick(std::function<void()> handler)
{
    onClick_ = std::move(handler);
}

void PushButton::setClickOnPress()
{
    presses_.emplace(KeyRepeatDelay());
    // The keys are for this button, so a click gives it the focus.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

std::int64_t PushButton::pressTime() const
{
    return pressedAt_ ? *pressedAt_ : BootClockMilliseconds();
}

void PushButton::clickPressedAt(std::uint64_t stamp)
{
    pressedAt_ = BootClockTimeOfInput(stamp);
    if (onClick_)
        onClick_();
    pressedAt_.reset();
}

// Drawn down while any press holds it.
void PushButton::showHeld()
{
    setDown(presses_->held());
}

bool PushButton::event(QEvent* event)
{
    if (!presses_)
        return QPushButton::event(event);
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        touchEvent(static_cast<QTouchEvent*>(event));
        return true;
    case QEvent::TouchCancel:
        presses_->touchCancelled();
        showHeld();
        return true;
    default:
        return QPushButton::event(event);
    }
}

// Each finger that goes down on the button presses it.
void PushButton::touchEvent(const QTouchEvent* event)
{
    for (const QEventPoint& point : event->points()) {
        if (point.state() == QEventPoint::Released) {
            presses_->touchUp(point.id());
            showHeld();
        } else if (point.state() == QEventPoint::Pressed &&
                   hitButton(mapFromGlobal(point.globalPosition()).toPoint()) &&
                   presses_->touchDown(point.id())) {
            showHeld();
            clickPressedAt(event->timestamp());
        }
    }
}

void PushButton::mousePressEvent(QMouseEvent* event)
{
    if (!presses_ || event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    if (fromTouch(event))
        return;
    if (!hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    presses_->mouseDown();
    showHeld();
    clickPressedAt(event->timestamp());
}

// Qt hands widgets the second press of a double click as this event alone;
// where the press came too, the button is down with it already.
void PushButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!presses_ || !presses_->mouseIsDown())
        QPushButton::mouseDoubleClickEvent(event);
}

void PushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!presses_ || event->button() != Qt::LeftButton) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    if (fromTouch(event))
        return;
    presses_->mouseUp();
    showHeld();
}

// The keys that press buttons, and any key down on this one, whatever
// symbol a modifier makes of it meanwhile.
bool PushButton::takesKey(const QKeyEvent* event) const
{
    return presses_ && (pressesButtons(event) || presses_->keyIsDown(keyOf(event).id));
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (!takesKey(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    const bool pressed = presses_->keyDown(keyOf(event));
    showHeld();
    if (pressed && pressesButtons(event))
        clickPressedAt(event->timestamp());
}

void PushButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!takesKey(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    presses_->keyUp(keyOf(event));
    showHeld();
}

void PushButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (!presses_)
        return;
    // The releases of keys still down go to whatever has the focus now.
    presses_->focusLost();
    showHeld();
}
