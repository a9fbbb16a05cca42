#pragma once

#include <QPushButton>

#include <functional>

// A push button that runs a handler when it clicks; Enter presses it while it
// has the focus, as Space does. When it clicks is its kind's: PushButton or
// PressButton.
class Button : public QPushButton {
  public:
    void setOnClick(std::function<void()> handler);

  protected:
    Button(const QString& caption, QWidget* parent);
    void runOnClick() const;

  private:
    std::function<void()> onClick_;
};
