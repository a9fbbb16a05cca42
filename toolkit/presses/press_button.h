#pragma once

#include "toolkit/presses/button.h"
#include "toolkit/presses/clock.h"
#include "toolkit/presses/physical_presses.h"

#include <optional>

class QTouchEvent;

// A push button that clicks as it goes down, once for each physical press: of
// the mouse button, of each finger that touches it, or of Space, Return,
// keypad Enter or Select while it has the focus. Presses that overlap click
// it each; a held key clicks it once, however the display server repeats it.
// A click without a press (a screen reader's action, say) clicks it at once
// too. It is drawn down while any press holds it. A press of the mouse on it
// while a menu or other popup is open closes the popup, as anywhere, and
// presses it too. A click of the mouse gives it the focus, so that the keys
// press it from then on.
class PressButton : public Button {
  public:
    // The clock times the presses.
    PressButton(const QString& caption, InputClock& clock, QWidget* parent);

    // When the press that makes the current click happened; now, for a click
    // that no press made.
    BootTime pressTime() const;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void touchEvent(const QTouchEvent* event);
    bool mouseDown(const QMouseEvent* event);
    bool pressedPastPopup(const QMouseEvent* event);
    bool keyEvent(const QKeyEvent* event);
    void clickPressedAt(std::optional<DisplayStamp> stamp);
    void showHeld();

    InputClock& clock_;
    PhysicalPresses presses_;
    // While a press runs the handler.
    std::optional<BootTime> pressedAt_;
};
