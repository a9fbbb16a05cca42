#include "toolkit/presses/push_button.h"

#include "toolkit/presses/display_server.h"

#include <QApplication>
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
    setFocusPolicyForClicks();
    // Where it clicks on each press, the physical presses stop at the
    // overrides below, so that the button's own handling hears only of a
    // click without one: from a screen reader's action or a call of click().
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!eachPress_ && onClick_)
            onClick_();
    });
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (eachPress_ && onClick_)
            onClick_();
    });
}

void PushButton::setOnClick(std::function<void()> handler)
{
    onClick_ = std::move(handler);
}

void PushButton::clickOnEachPress(InputClock& clock)
{
    eachPress_.emplace(EachPress{clock,
                                 PhysicalPresses(keysRepeatInPairs()
                                                     ? PhysicalPresses::Repeats::InPairs
                                                     : PhysicalPresses::Repeats::Marked),
                                 std::nullopt});
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicyForClicks();
    // The presses that an open popup takes.
    qApp->installEventFilter(this);
}

// A click on a button leaves the focus where it was, so that the keys go on
// pressing the button they pressed before; on one that clicks on each press,
// it takes the focus, so that the keys press it from then on.
void PushButton::setFocusPolicyForClicks()
{
    setFocusPolicy(eachPress_ ? Qt::StrongFocus : Qt::TabFocus);
}

BootTime PushButton::pressTime() const
{
    return eachPress_->pressedAt ? *eachPress_->pressedAt : eachPress_->clock.now();
}

void PushButton::clickPressedAt(std::optional<DisplayStamp> stamp)
{
    eachPress_->pressedAt = eachPress_->clock.timeOfInput(stamp);
    if (onClick_)
        onClick_();
    eachPress_->pressedAt.reset();
}

// Drawn down while any press holds it.
void PushButton::showHeld()
{
    setDown(eachPress_->presses.held());
}

bool PushButton::event(QEvent* event)
{
    if (!eachPress_)
        return QPushButton::event(event);
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        touchEvent(static_cast<QTouchEvent*>(event));
        event->accept();
        return true;
    case QEvent::TouchCancel:
        eachPress_->presses.touchCancelled();
        showHeld();
        event->accept();
        return true;
    default:
        return QPushButton::event(event);
    }
}

// Each finger that goes down on the button presses it.
void PushButton::touchEvent(const QTouchEvent* event)
{
    PhysicalPresses& presses = eachPress_->presses;
    for (const QEventPoint& point : event->points()) {
        if (point.state() == QEventPoint::Released) {
            presses.touchUp(point.id());
            showHeld();
        } else if (point.state() == QEventPoint::Pressed &&
                   hitButton(mapFromGlobal(point.globalPosition()).toPoint()) &&
                   presses.touchDown(point.id())) {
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
bool PushButton::eventFilter(QObject* watched, QEvent* event)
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
        if (release->button() == Qt::LeftButton && !fromTouch(release) &&
            eachPress_->presses.mouseIsDown()) {
            eachPress_->presses.mouseUp();
            showHeld();
        }
        return false;
    }
    default:
        return false;
    }
}

bool PushButton::pressedPastPopup(const QMouseEvent* event)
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
void PushButton::mousePressEvent(QMouseEvent* event)
{
    if (eachPress_ && mouseDown(event))
        event->accept();
    else
        QPushButton::mousePressEvent(event);
}

// Returns whether it took the press, which the button's own handling then
// never sees: the left mouse button's, over the button.
bool PushButton::mouseDown(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (fromTouch(event))
        return true;
    PhysicalPresses& presses = eachPress_->presses;
    // Qt hands widgets the second press of a double click as a double-click
    // event alone; where the press came too, the button is down with it already.
    if (event->type() == QEvent::MouseButtonDblClick && presses.mouseIsDown())
        return true;
    if (!hitButton(event->position().toPoint()))
        return false;
    presses.mouseDown();
    showHeld();
    clickPressedAt(stampOf(event));
    return true;
}

void PushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!eachPress_ || event->button() != Qt::LeftButton) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    if (!fromTouch(event)) {
        eachPress_->presses.mouseUp();
        showHeld();
    }
    event->accept();
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (eachPress_ && keyEvent(event))
        event->accept();
    else
        QPushButton::keyPressEvent(event);
}

void PushButton::keyReleaseEvent(QKeyEvent* event)
{
    if (eachPress_ && keyEvent(event))
        event->accept();
    else
        QPushButton::keyReleaseEvent(event);
}

// The keys that press buttons, and any key down on this one, whatever
// symbol a modifier makes of it meanwhile; returns whether it took the key.
bool PushButton::keyEvent(const QKeyEvent* event)
{
    PhysicalPresses& presses = eachPress_->presses;
    const PhysicalPresses::Key key = keyOf(event);
    if (!pressesButtons(event) && !presses.keyIsDown(key.id))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        presses.keyUp(key);
        showHeld();
        return true;
    }
    const bool pressed = presses.keyDown(key);
    showHeld();
    if (pressed && pressesButtons(event))
        clickPressedAt(key.stamp);
    return true;
}

// The button's own handling lets it up; a press that still holds it keeps it
// down. The releases of keys still down go to whatever has the focus now.
void PushButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (eachPress_) {
        eachPress_->presses.focusLost();
        showHeld();
    }
}
