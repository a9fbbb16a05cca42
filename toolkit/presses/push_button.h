#pragma once

#include "toolkit/presses/clock.h"
#include "toolkit/presses/physical_presses.h"

#include <QPushButton>

#include <functional>
#include <optional>

class QTouchEvent;

// A push button that runs a handler when it is clicked: released over it, or
// pressed with Space, Return or Enter while it has the focus.
//
// One that clicks on each press runs it as it goes down instead, once for
// each physical press: of the mouse button, of each finger that touches it,
// or of Space, Return, keypad Enter or Select while it has the focus. Presses
// that overlap run it each; a held key runs it once, however the display
// server repeats it. A click without a press (a screen reader's action, say)
// runs it at once too. It is drawn down while any press holds it. A press of
// the mouse on it while a menu or other popup is open closes the popup, as
// anywhere, and presses it too.
class PushButton : public QPushButton {
  public:
    PushButton(const QString& caption, QWidget* parent);

    void setOnClick(std::function<void()> handler);
    // From now on it clicks on each press, timed by `clock`.
    void clickOnEachPress(InputClock& clock);
    // For one that clicks on each press: when the press that makes the
    // current click happened; now, for a click that no press made.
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
    struct EachPress {
        InputClock& clock;
        PhysicalPresses presses;
        // While a press runs the handler.
        std::optional<BootTime> pressedAt;
    };

    void setFocusPolicyForClicks();
    void touchEvent(const QTouchEvent* event);
    bool mouseDown(const QMouseEvent* event);
    bool pressedPastPopup(const QMouseEvent* event);
    bool keyEvent(const QKeyEvent* event);
    void clickPressedAt(std::optional<DisplayStamp> stamp);
    void showHeld();

    std::function<void()> onClick_;
    // Set where it clicks on each press.
    std::optional<EachPress> eachPress_;
};
