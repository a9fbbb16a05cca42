#pragma once

#include <QWidget>

// The top-level widget of a form. Screen readers learn from it that it is a
// window, named by its caption.
class FormWindow : public QWidget {
  public:
    FormWindow();
};
