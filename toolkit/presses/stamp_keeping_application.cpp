/*
 * Routes key events by whether they are spontaneous. A spontaneous one sent to a window is
 * watched: if no widget gets that same event object before the call returns, KeyCopies keeps it as
 * held back. One made in the program is first matched with those originals and replaced by its
 * own. Pointer input first delivers the originals still waiting.
 */
#include "toolkit/presses/stamp_keeping_application.h"

#include <utility>

namespace {

bool isKey(const QEvent* event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

bool isPointer(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

StampKeepingApplication::StampKeepingApplication(int& argc, char** argv,
                                                 std::function<KeyCopies::Clock::time_point()> now)
    : QApplication(argc, argv),
      keyCopies_(std::move(now))
{
}

bool StampKeepingApplication::notify(QObject* receiver, QEvent* event)
{
    if (receiver->isWindowType() && event->spontaneous() && isPointer(event)) {
        keyCopies_.deliverWaiting(
            [this](QObject* window, QKeyEvent* key) { QApplication::notify(window, key); });
    }
    if (!isKey(event))
        return QApplication::notify(receiver, event);
    if (receiver->isWindowType())
        return notifyWindow(receiver, static_cast<QKeyEvent*>(event));
    // Compared by address, so that another key event sent meanwhile does not count as this one's
    // arrival.
    if (event == arriving_)
        reachedWidget_ = true;
    return QApplication::notify(receiver, event);
}

// A window hands the key event it gets on to the widget with the focus; one
// that no widget got was taken before the window saw it.
bool StampKeepingApplication::notifyWindow(QObject* window, QKeyEvent* event)
{
    if (!event->spontaneous()) {
        const KeyCopies::Restored restored = keyCopies_.restored(*event);
        if (!restored.known)
            return QApplication::notify(window, event);
        // The original went out ahead of pointer input; passing its copy on would deliver the key
        // twice.
        if (!restored.event)
            return true;
        const bool handled = QApplication::notify(window, restored.event.get());
        // The sender holds the copy, not the replacement, so the answer is carried over.
        event->setAccepted(restored.event->isAccepted());
        return handled;
    }
    // A handler may run an event loop and bring another key event here, so the outer one's state
    // is put back at the end.
    const QEvent* const outer = std::exchange(arriving_, event);
    const bool outerReached = std::exchange(reachedWidget_, false);
    const bool handled = QApplication::notify(window, event);
    if (!reachedWidget_)
        keyCopies_.heldBack(window, *event);
    arriving_ = outer;
    reachedWidget_ = outerReached;
    return handled;
}
