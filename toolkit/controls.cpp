#include "toolkit/controls.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TEdit::TEdit(QLineEdit* edit)
    : TControl(edit)
{
}

void TEdit::SetText(std::string_view text)
{
    static_cast<QLineEdit*>(Widget())->setText(fromUtf8(text));
}

void TStrings::Add(std::string_view line)
{
    QTextCursor cursor(editor_->document());
    cursor.movePosition(QTextCursor::End);
    // An empty last line (an empty memo, or typed text ending in a line break) takes the line.
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(fromUtf8(line));
    QScrollBar* scrollBar = editor_->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
}

TMemo::TMemo(QPlainTextEdit* editor)
    : TControl(editor),
      Lines(editor)
{
}

void TMemo::Clear()
{
    static_cast<QPlainTextEdit*>(Widget())->clear();
}
