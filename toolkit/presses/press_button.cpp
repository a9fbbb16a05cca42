#include "toolkit/presses/press_button.h"

#include "toolkit/presses/display_server.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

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

PressButton::PressButton(const QString& caption, InputClock& clock, QWidget* parent)
    : Button(caption, parent),
      clock_(clock),
      presses_(keysRepeatInPairs() ? PhysicalPresses::Repeats::InPairs
                                   : PhysicalPresses::Repeats::Marked)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The physical presses stop at the overrides below, so that the button's
    // own handling hears only of a click without one: from a screen reader's
    // action or a call of click().
    connect(this, &QAbstractButton::pressed, this, [this] { runOnClick(); });
    // The presses that an open popup takes.
    qApp->installEventFilter(this);
}

BootTime PressButton::pressTime() const
{
    return pressedAt_ ? *pressedAt_ : clock_.now();
}

void PressButton::clickPressedAt(std::optional<DisplayStamp> stamp)
{
    pressedAt_ = clock_.timeOfInput(stamp);
    runOnClick();
    pressedAt_.reset();
}

// Drawn down while any press holds it.
void PressButton::showHeld()
{
    setDown(presses_.held());
}

bool PressButton::event(QEvent* event)
{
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
    default:
        return QPushButton::event(event);
    }
}

// Each finger that goes down on the button presses it.
void PressButton::touchEvent(const QTouchEvent* event)
{
    for (const QEventPoint& point : event->points()) {
        if (point.state() == QEventPoint::Released) {
            presses_.touchUp(point.id());
            showHeld();
        } else if (point.state() == QEventPoint::Pressed &&
                   hitButton(mapFromGlobal(point.globalPosition()).toPoint()) &&
                   presses_.touchDown(point.id())) {
            showHeld();
            clickPressedAt(stampOf(event));
        }
    }
}

// While a popup is open Qt hands it every press of the mouse, and one outside
// it only closes it. A press of the left button on this button, the popup not
// above it, closes the popups and presses the button. Its release may then come
// to another widget, or to none, and still lets the button up. Both are taken
// as they reach a window, before Qt's own handling of popups.
bool PressButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() || !event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return QApplication::activePopupWidget() &&
               pressedPastPopup(static_cast<const QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<const QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton && !fromTouch(release) && presses_.mouseIsDown()) {
            presses_.mouseUp();
            showHeld();
        }
        return false;
    }
    default:
        return false;
    }
}

bool PressButton::pressedPastPopup(const QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    const QWidget* form = window();
    if (event->button() != Qt::LeftButton || fromTouch(event) || !form->isVisible() ||
        form->childAt(form->mapFromGlobal(global)) != this)
        return false;
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->windowType() == Qt::Popup && shown->isVisible() &&
            shown->frameGeometry().contains(global))
            return false;
    }
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        // One that will not close is hidden, as Qt does.
        if (QApplication::activePopupWidget() == popup)
            popup->hide();
    }
    // As a click on it would have.
    setFocus(Qt::MouseFocusReason);
    const QPointF at = mapFromGlobal(event->globalPosition());
    QMouseEvent press(QEvent::MouseButtonPress, at, at, event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    press.setTimestamp(event->timestamp());
    return mouseDown(&press);
}

// Qt hands the second press of a double click to mousePressEvent() too.
void PressButton::mousePressEvent(QMouseEvent* event)
{
    if (mouseDown(event))
        event->accept();
    else
        QPushButton::mousePressEvent(event);
}

// Returns whether it took the press, which the button's own handling then
// never sees: the left mouse button's, over the button.
bool PressButton::mouseDown(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (fromTouch(event))
        return true;
    // Qt hands widgets the second press of a double click as a double-click
    // event alone; where the press came too, the button is down with it already.
    if (event->type() == QEvent::MouseButtonDblClick && presses_.mouseIsDown())
        return true;
    if (!hitButton(event->position().toPoint()))
        return false;
    presses_.mouseDown();
    showHeld();
    clickPressedAt(stampOf(event));
    return true;
}

void PressButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    if (!fromTouch(event)) {
        presses_.mouseUp();
        showHeld();
    }
    event->accept();
}

void PressButton::keyPressEvent(QKeyEvent* event)
{
    if (keyEvent(event))
        event->accept();
    else
        QPushButton::keyPressEvent(event);
}

void PressButton::keyReleaseEvent(QKeyEvent* event)
{
    if (keyEvent(event))
        event->accept();
    else
        QPushButton::keyReleaseEvent(event);
}

// The keys that press buttons, and any key down on this one, whatever
// symbol a modifier makes of it meanwhile; returns whether it took the key.
bool PressButton::keyEvent(const QKeyEvent* event)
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
        clickPressedAt(key.stamp);
    return true;
}

// The button's own handling lets it up; a press that still holds it keeps it
// down. The releases of keys still down go to whatever has the focus now.
void PressButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    presses_.focusLost();
    showHeld();
}
