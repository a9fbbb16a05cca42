#include "toolkit/controls.h"

#include "toolkit/memo.h"
#include "toolkit/on_each_press.h"
#include "toolkit/push_button.h"
#include "toolkit/text.h"

#include <QLineEdit>

void TControl::SetAccessibleName(std::string_view name)
{
    widget_->setAccessibleName(toQString(name));
}

TButton::TButton(PushButton* button)
    : TControl(button)
{
}

void TButton::ClickOnPress(InputClock& clock)
{
    auto* button = static_cast<PushButton*>(Widget());
    onEachPress_ = new OnEachPress(button, clock, button->takeOnClick());
}

BootTime TButton::PressTime() const
{
    return onEachPress_->pressTime();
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

TMemo::TMemo(Memo* editor)
    : TControl(editor),
      Lines(editor)
{
}

void TMemo::Clear()
{
    static_cast<Memo*>(Widget())->clearText();
}
