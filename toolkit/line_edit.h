#pragma once

#include <QLineEdit>

// A text field as screen readers should meet it, whole. Qt's own selects its
// text when Tab brings the focus, and reports the selection before the focus,
// so that a screen reader presents the field without its name; and it gives
// its text no extent of attributes, so that one reads it short of its last
// character. This one selects the text only once the focus has been
// reported, and gives its whole text one extent.
class LineEdit : public QLineEdit {
  public:
    explicit LineEdit(const QString& text, QWidget* parent);

  protected:
    void focusInEvent(QFocusEvent* event) override;
};
