#pragma once

#include "toolkit/presses/button.h"

// A push button that clicks when it is released over it, or pressed with
// Space, Return or Enter while it has the focus. A click of the mouse leaves
// the focus where it was, so that the keys go on pressing the button they
// pressed before.
class PushButton : public Button {
  public:
    PushButton(const QString& caption, QWidget* parent);
};
