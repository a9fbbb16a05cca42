#pragma once

#include "toolkit/presses/key_copies.h"

#include <QApplication>

#include <functional>

// The application object. It sees each event before anything else does, and
// so learns which key events a filter of the application took before any
// window saw them, as Qt's accessibility bridge does while someone listens:
// the copies that the bridge posts later reach the windows with the stamps
// and keyboards of their originals (KeyCopies), and the buttons time them so.
// A mouse button or finger going down or up takes the keys held back before
// it along, so that the window sees the input in the order it was made.
class StampKeepingApplication : public QApplication {
  public:
    // Tests hand in a clock of their own.
    StampKeepingApplication(
        int& argc, char** argv,
        std::function<KeyCopies::Clock::time_point()> now = KeyCopies::Clock::now);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    bool notifyWindow(QObject* window, QKeyEvent* event);

    KeyCopies keyCopies_;
    // The key event that the display server delivers to a window now, and
    // whether a widget has got it yet.
    const QEvent* arriving_ = nullptr;
    bool reachedWidget_ = false;
};
