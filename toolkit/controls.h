#pragma once

#include <string>
#include <string_view>

class Button;
class Memo;
class QLabel;
class QLineEdit;
class QWidget;

// A control on a form. The form's window owns the widget.
class TControl {
  public:
    explicit TControl(QWidget* widget)
        : widget_(widget)
    {
    }
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    QWidget* Widget() const { return widget_; }
    // What a screen reader calls the control where no caption or label names it.
    void SetAccessibleName(std::string_view name);

  private:
    QWidget* widget_;
};

class TButton : public TControl {
  public:
    explicit TButton(Button* button);
};

class TLabel : public TControl {
  public:
    explicit TLabel(QLabel* label);
    std::string Caption() const;
};

class TEdit : public TControl {
  public:
    explicit TEdit(QLineEdit* edit);
    void SetText(std::string_view text);
};

// The lines of a memo.
class TStrings {
  public:
    explicit TStrings(Memo* editor)
        : editor_(editor)
    {
    }
    // Appends a line after whatever the memo holds and scrolls it into view.
    // It stays there whole, on a line of its own, whatever the user edits,
    // until the memo is cleared; the user cannot undo it, nor any edit made
    // before it.
    void Add(std::string_view line);

  private:
    Memo* editor_;
};

class TMemo : public TControl {
  public:
    explicit TMemo(Memo* editor);
    // Empties the memo, the lines added before too; the user cannot undo it,
    // nor anything before it.
    void Clear();

    TStrings Lines;
};
