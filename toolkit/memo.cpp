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
    // The range that the undo changes, in the text as it leaves it.
    int from = -1;
    int to = -1;
    const QMetaObject::Connection watch = connect(text, &QTextDocument::contentsChange, this,
                                                  [&](int position, int removed, int added) {
                                                      if (from < 0) {
                                                          from = position;
                                                          to = position + added;
                                                          return;
                                                      }
                                                      if (to >= position + removed)
                                                          to += added - removed;
                                                      from = std::min(from, position);
                                                      to = std::max({to, position + added});
                                                  });
    const int cursorPosition = textCursor().position();
    const int cursorAnchor = textCursor().anchor();
    text->undo();
    disconnect(watch);
    const int lengthBefore = text->characterCount();
    // Qt counts the paragraph end after the last line in some changes.
    to = std::min(to, lengthBefore - 1);
    const QString replaced = textAt(text, from, to);
    text->redo();
    if (from >= 0)
        kept_ = UserEdit{from, to - from + text->characterCount() - lengthBefore, replaced};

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
