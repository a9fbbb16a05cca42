/*
 * Passes the form's calls on to the Qt widgets, converting strings on the way; the casts of
 * Widget() hold because each constructor accepts only its own widget type.
 */
#include "toolkit/controls.h"

#include "toolkit/memo/memo.h"
#include "toolkit/presses/button.h"
#include "toolkit/text.h"

#include <QLabel>
#include <QLineEdit>

void TControl::SetAccessibleName(std::string_view name)
{
    widget_->setAccessibleName(toQString(name));
}

TButton::TButton(Button* button)
    : TControl(button)
{
}

TLabel::TLabel(QLabel* label)
    : TControl(label)
{
}

std::string TLabel::Caption() const
{
    return static_cast<QLabel*>(Widget())->text().toStdString();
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
    editor_->appendLine(toQString(line));
}

// The base class and `Lines` get the same editor, so Clear() also removes what Lines.Add()
// appended.
TMemo::TMemo(Memo* editor)
    : TControl(editor),
      Lines(editor)
{
}

void TMemo::Clear()
{
    static_cast<Memo*>(Widget())->clearText();
}
