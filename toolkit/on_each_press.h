#pragma once

#include "toolkit/clock.h"
#include "toolkit/physical_presses.h"

#include <QObject>

#include <functional>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QMouseEvent;
class QTouchEvent;

// Runs a button's handler as the button goes down, once for each physical
// press: of the mouse button, of each finger that touches it, or of Space,
// Return, keypad Enter or Select while it has the focus. Presses that overlap
// run it each; a held key runs it once, however the display server repeats
// it. A click without a press (a screen reader's action, say) runs it at
// once too. The button is drawn down while any press holds it.
class OnEachPress : public QObject {
  public:
    OnEachPress(QAbstractButton* button, InputClock& clock, std::function<void()> handler);

    // When the press that makes the handler's current run happened; now, for
    // a run that no press made.
    BootTime pressTime() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool mouseEvent(const QMouseEvent* event);
    void touchEvent(const QTouchEvent* event);
    bool keyEvent(const QKeyEvent* event);
    void runPressedAt(std::optional<DisplayStamp> stamp);
    void showHeld();

    QAbstractButton* button_;
    InputClock& clock_;
    std::function<void()> handler_;
    PhysicalPresses presses_;
    std::optional<BootTime> pressedAt_;
};
