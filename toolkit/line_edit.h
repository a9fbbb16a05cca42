#pragma once

#include "toolkit/clipboard/clipboard_reader.h"

#include <QLineEdit>

// A text field as screen readers should meet it, whole. Qt's own selects its
// text when Tab brings the focus, and reports the selection before the focus,
// so that a screen reader presents the field without its name; and it gives
// its text no extent of attributes, so that one reads it short of its last
// character. This one selects the text only once the focus has been
// reported, and gives its whole text one extent.
//
// A paste waits on nobody: it goes in once the clipboard's owner has sent the
// text, without control characters and with spaces for line breaks, and
// neither it nor the context menu asks the clipboard anything before.
class LineEdit : public QLineEdit {
  public:
    explicit LineEdit(const QString& text, QWidget* parent);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void pasteFrom(ClipboardReader::Source source);

    ClipboardReader reader_;
};
