#include "toolkit/push_button.h"

#include <utility>

PushButton::PushButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    // Enter presses the focused button, as Space does; Qt does this only in dialogs.
    setAutoDefault(true);
    // A click leaves the focus where it was, so that the keys go on pressing
    // the button they pressed before.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick_)
            onClick_();
    });
}

void PushButton::setOnClick(std::function<void()> handler)
{
    onClick_ = std::move(handler);
}

std::function<void()> PushButton::takeOnClick()
{
    return std::exchange(onClick_, nullptr);
}
