#pragma once

#include <QBasicTimer>
#include <QPushButton>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

// A push button that knows when the press that makes its click happened, and
// that clicks once for each physical press of a key, however long it is held.
class PushButton : public QPushButton {
  public:
    using QPushButton::QPushButton;
    ~PushButton() override;

    // On the boot clock, in milliseconds: the press of the mouse button or key
    // that makes the current click; now, for a click that no press made.
    std::int64_t pressTime() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void releaseHeldBack();

    std::optional<std::int64_t> pressedAt_;
    // The keys that click and are down, as far as this button has seen.
    std::set<int> keysDown_;
    std::unique_ptr<QKeyEvent> heldBackRelease_;
    QBasicTimer heldBackTimer_;
};
