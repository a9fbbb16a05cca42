#include "toolkit/push_button.h"

#include "toolkit/clock.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

namespace {

bool clicks(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// How long a key release waits for a press that would make it part of an
// auto-repeat; the two come from the display server together.
constexpr int AutoRepeatWaitMs = 40;

} // namespace

PushButton::~PushButton() = default;

std::int64_t PushButton::pressTime() const
{
    return pressedAt_ ? *pressedAt_ : BootClockMilliseconds();
}

void PushButton::mousePressEvent(QMouseEvent* event)
{
    releaseHeldBack();
    if (event->button() == Qt::LeftButton)
        pressedAt_ = BootClockTimeOfInput(event->timestamp());
    QPushButton::mousePressEvent(event);
}

void PushButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        pressedAt_.reset();
}

// A held key repeats in one of three ways, depending on the display server:
// presses marked as repeats, presses without releases between them, or
// release and press pairs with the same stamp. Qt marks the pairs as repeats
// only when both have arrived by the time it looks, so a release waits a
// moment here for a press with its stamp. Space clicks on its release, and
// that click waits with it; the time that the click carries is unaffected.
void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (!clicks(event)) {
        releaseHeldBack();
        QPushButton::keyPressEvent(event);
        return;
    }
    if (heldBackRelease_ && heldBackRelease_->key() == event->key() &&
        heldBackRelease_->timestamp() == event->timestamp()) {
        heldBackTimer_.stop();
        heldBackRelease_.reset();
        return;
    }
    releaseHeldBack();
    if (event->isAutoRepeat() || keysDown_.contains(event->key()))
        return;
    keysDown_.insert(event->key());
    pressedAt_ = BootClockTimeOfInput(event->timestamp());
    QPushButton::keyPressEvent(event);
    // Enter and Return click on the press.
    if (!isDown())
        pressedAt_.reset();
}

void PushButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!clicks(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    releaseHeldBack();
    if (event->isAutoRepeat())
        return;
    heldBackRelease_.reset(event->clone());
    // Without a stamp no press can be matched to it, so it need not wait.
    if (event->timestamp() == 0)
        releaseHeldBack();
    else
        heldBackTimer_.start(AutoRepeatWaitMs, this);
}

void PushButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == heldBackTimer_.timerId())
        releaseHeldBack();
    else
        QPushButton::timerEvent(event);
}

void PushButton::releaseHeldBack()
{
    heldBackTimer_.stop();
    const std::unique_ptr<QKeyEvent> release = std::move(heldBackRelease_);
    if (!release)
        return;
    keysDown_.erase(release->key());
    QPushButton::keyReleaseEvent(release.get());
    if (!isDown())
        pressedAt_.reset();
}

void PushButton::focusOutEvent(QFocusEvent* event)
{
    releaseHeldBack();
    // The releases of keys still down go to whatever has the focus now.
    keysDown_.clear();
    QPushButton::focusOutEvent(event);
}
