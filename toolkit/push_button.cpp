#include "toolkit/push_button.h"

#include "toolkit/clock.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace {

bool pressesButtons(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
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
        if (clickOnPress_ && onClick_)
            onClick_();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!clickOnPress_ && onClick_)
            onClick_();
    });
}

void PushButton::setOnClick(std::function<void()> handler)
{
    onClick_ = std::move(handler);
}

void PushButton::setClickOnPress()
{
    clickOnPress_ = true;
    // The keys are for this button, so a click gives it the focus.
    setFocusPolicy(Qt::StrongFocus);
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
    setDown(mouseDown_ || !keysDown_.empty());
}

void PushButton::mousePressEvent(QMouseEvent* event)
{
    if (!clickOnPress_ || event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    if (!hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    mouseDown_ = true;
    showHeld();
    clickPressedAt(event->timestamp());
}

// Qt hands widgets the second press of a double click as this event alone;
// where the press came too, the button is down with it already.
void PushButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!clickOnPress_ || !mouseDown_)
        QPushButton::mouseDoubleClickEvent(event);
}

void PushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!clickOnPress_ || event->button() != Qt::LeftButton) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    mouseDown_ = false;
    showHeld();
}

// A held key repeats in one of three ways, depending on the display server:
// presses marked as repeats, presses without releases between them, or
// release and press pairs with the same stamp, which Qt marks as repeats only
// when both have arrived by the time it looks.
void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (!clickOnPress_ || !pressesButtons(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    const bool repeated = event->isAutoRepeat() || keysDown_.contains(event->key()) ||
                          (lastRelease_ && lastRelease_->key == event->key() &&
                           event->timestamp() != 0 && lastRelease_->stamp == event->timestamp());
    keysDown_.insert(event->key());
    showHeld();
    if (!repeated)
        clickPressedAt(event->timestamp());
}

void PushButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!clickOnPress_ || !pressesButtons(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    if (event->isAutoRepeat())
        return;
    keysDown_.erase(event->key());
    lastRelease_ = KeyRelease{event->key(), event->timestamp()};
    showHeld();
}

void PushButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (!clickOnPress_)
        return;
    // The releases of keys still down go to whatever has the focus now.
    keysDown_.clear();
    lastRelease_.reset();
    showHeld();
}
