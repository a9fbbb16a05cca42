#pragma once

#include <QPushButton>

#include <functional>

// A push button that runs a handler when it is clicked: released over it, or
// pressed with Space, Return or Enter while it has the focus. A mouse click
// leaves the focus where it was.
class PushButton : public QPushButton {
  public:
    PushButton(const QString& caption, QWidget* parent);

    void setOnClick(std::function<void()> handler);
    // Takes the handler away: a click runs it no more.
    std::function<void()> takeOnClick();

  private:
    std::function<void()> onClick_;
};
