/*
 * Runs the click on Qt's clicked signal, so at release, not press.
 */
#include "toolkit/presses/push_button.h"

PushButton::PushButton(const QString& caption, QWidget* parent)
    : Button(caption, parent)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { runOnClick(); });
}
