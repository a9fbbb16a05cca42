#include "toolkit/controls.h"

#include "toolkit/push_button.h"
#include "toolkit/text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

void TControl::SetAccessibleName(std::string_view name)
{
    widget_->setAccessibleName(toQString(name));
}

TButton::TButton(PushButton* button)
    : TControl(button)
{
}

void TButton::ClickOnPress()
{
    static_cast<PushButton*>(Widget())->setClickOnPress();
}

std::int64_t TButton::PressTime() const
{
    return static_cast<PushButton*>(Widget())->pressTime();
}

TEdit::TEdit(QLineEdit* edit)
    : TControl(edit)
{
}

void TEdit::SetText(std::string_view text)
{
    static_cast<QLineEdit*>(Widget())->setText(toQString(text));
}

void TStrings::Add(std::string_view line)
{
    QTextCursor cursor(editor_->document());
    cursor.movePosition(QTextCursor::End);
    // An empty last line (an empty memo, or typed text ending in a line break) takes the line.
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(toQString(line));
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
