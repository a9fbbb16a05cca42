#include "toolkit/presses/button.h"

#include <utility>

Button::Button(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    // Enter presses the focused button, as Space does; Qt does this only in dialogs.
    setAutoDefault(true);
}

void Button::setOnClick(std::function<void()> handler)
{
    onClick_ = std::move(handler);
}

void Button::runOnClick() const
{
    if (onClick_)
        onClick_();
}
