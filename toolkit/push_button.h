#pragma once

#include "toolkit/physical_presses.h"

#include <QPushButton>

#include <cstdint>
#include <functional>
#include <optional>

class QTouchEvent;

// A push button that runs a handler when it is clicked: on the release, as
// Qt's buttons click, or at once on each press.
class PushButton : public QPushButton {
  public:
    PushButton(const QString& caption, QWidget* parent);

    void setOnClick(std::function<void()> handler);

    // From now on the button clicks when it goes down, once for each physical
    // press: of the mouse button, of each finger that touches it, or of Space,
    // Return, keypad Enter or Select while it has the focus. Presses that
    // overlap each click; a held key clicks once, however the display server
    // repeats it. A click without a press (a screen reader's action, say)
    // clicks at once too.
    void setClickOnPress();

    // On the boot clock, in milliseconds: the press that makes the current
    // click; now, for a click that no press made.
    std::int64_t pressTime() const;

  protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void touchEvent(const QTouchEvent* event);
    bool takesKey(const QKeyEvent* event) const;
    void clickPressedAt(std::uint64_t stamp);
    void showHeld();

    std::function<void()> onClick_;
    // What is down on a button that clicks on press.
    std::optional<PhysicalPresses> presses_;
    std::optional<std::int64_t> pressedAt_;
};
