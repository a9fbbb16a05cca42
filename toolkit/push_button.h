#pragma once

#include <QPushButton>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

// A push button that runs a handler when it is clicked: on the release, as
// Qt's buttons click, or at once on each press.
class PushButton : public QPushButton {
  public:
    PushButton(const QString& caption, QWidget* parent);

    void setOnClick(std::function<void()> handler);

    // From now on the button clicks when it goes down, once for each physical
    // press: of the mouse button, or of Space, Return or keypad Enter while it
    // has the focus. Presses that overlap each click; a held key clicks once,
    // however the display server repeats it. A click without a press (a
    // screen reader's action, say) clicks at once too.
    void setClickOnPress();

    // On the boot clock, in milliseconds: the press that makes the current
    // click; now, for a click that no press made.
    std::int64_t pressTime() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void clickPressedAt(std::uint64_t stamp);
    void showHeld();

    struct KeyRelease {
        int key;
        std::uint64_t stamp;
    };

    std::function<void()> onClick_;
    bool clickOnPress_ = false;
    std::optional<std::int64_t> pressedAt_;
    // The keys and the mouse button that are down on the button, as far as
    // it has seen them go down.
    std::set<int> keysDown_;
    bool mouseDown_ = false;
    std::optional<KeyRelease> lastRelease_;
};
