#include "toolkit/memo.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

QString textAt(QTextDocument* document, int from, int to)
{
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// The stretch of a text that a series of changes touched, in the text as
// they leave it.
struct ChangedRange {
    int from = -1;
    int to = -1;

    void add(int position, int removed, int added)
    {
        if (from < 0) {
            from = position;
            to = position + added;
            return;
        }
        if (to >= position + removed)
            to += added - removed;
        else if (to > position)
            to = position + added;
        from = std::min(from, position);
        to = std::max(to, position + added);
    }
};

} // namespace

void Memo::appendLine(const QString& line)
{
    keepLastUserEdit();
    QTextDocument* text = document();
    text->setUndoRedoEnabled(false);
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    // An empty last line (an empty memo, or typed text ending in a line break) takes the line.
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    text->setUndoRedoEnabled(true);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void Memo::clearText()
{
    kept_.reset();
    clear();
}

// Finds what the last step of Qt's history changed by undoing and redoing it.
void Memo::keepLastUserEdit()
{
    QTextDocument* text = document();
    if (!text->isUndoAvailable())
        return;
    const int cursorPosition = textCursor().position();
    const int cursorAnchor = textCursor().anchor();
    ChangedRange undone;
    const QMetaObject::Connection watch = connect(
        text, &QTextDocument::contentsChange, this,
        [&undone](int position, int removed, int added) { undone.add(position, removed, added); });
    text->undo();
    disconnect(watch);
    const int lengthBefore = text->characterCount();
    if (undone.from >= 0) {
        // Qt counts the paragraph end after the last line in some changes.
        const int to = std::min(undone.to, lengthBefore - 1);
        const QString replaced = textAt(text, undone.from, to);
        text->redo();
        kept_ = UserEdit{undone.from, to - undone.from + text->characterCount() - lengthBefore,
                         replaced};
    } else {
        text->redo();
    }

    QTextCursor cursor = textCursor();
    cursor.setPosition(cursorAnchor);
    cursor.setPosition(cursorPosition, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void Memo::undoKeptEdit()
{
    QTextCursor cursor(document());
    cursor.setPosition(kept_->position);
    cursor.setPosition(kept_->position + kept_->length, QTextCursor::KeepAnchor);
    cursor.insertText(kept_->replaced);
    kept_.reset();
    setTextCursor(cursor);
}

void Memo::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo) && !document()->isUndoAvailable() && kept_) {
        undoKeptEdit();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
