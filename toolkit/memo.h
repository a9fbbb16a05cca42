#pragma once

#include <QPlainTextEdit>

#include <optional>

// A text field of several lines that the user may edit and the program
// writes to. What the program writes is not the user's to undo: Ctrl+Z takes
// back the user's own edits, also when the program has added lines since.
//
// Qt keeps every change in the document's undo history, the program's lines
// too, and a line kept there for undo costs memory for the whole run. So the
// program writes with the history off, which empties it; the user's last edit
// before that is kept aside as the text it replaced. Ctrl+Z then undoes the
// user's edits since the program's last change, as Qt does, and after them
// that one edit: a single level across the program's changes, as the
// platform's edit fields offer. Ctrl+Z once more puts the edit back. The
// context menu's Undo knows only Qt's history.
class Memo : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

    // Appends a line after whatever the memo holds and scrolls it into view.
    void appendLine(const QString& line);
    // Empties the memo; nothing before can be undone.
    void clearText();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The text at [position, position + length) replaced `replaced`.
    struct UserEdit {
        int position;
        int length;
        QString replaced;
    };

    void keepLastUserEdit();
    void undoKeptEdit();

    std::optional<UserEdit> kept_;
};
